// The identity of an open file: its inode number with its birth time, where the file
// system keeps one. A rename or a rewrite in place keeps both; a copy, even one
// that keeps every time it can (cp -a), gets a new inode and a new birth time. The
// device number is left out: it may change from one boot or one mount to the next.
// Only the inode and the birth time are asked for: asking for a file's change times
// makes its next writes take fine-grained times, which costs every sync an inode
// write (see PosixFileSystem::size).
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/posix_files.h"

namespace tagset::platform {

uint64_t PosixFileSystem::identity(Handle h) {
  struct statx sx {};
  if (::statx(h, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_INO)) return 0;
  // FNV-1a over the inode number and the birth time (zero where there is none).
  uint64_t id = 0xcbf29ce484222325ULL;
  auto mix = [&id](uint64_t v) {
    for (int i = 0; i < 8; ++i) id = (id ^ ((v >> (8 * i)) & 0xFF)) * 0x100000001b3ULL;
  };
  mix(sx.stx_ino);
  const bool born = sx.stx_mask & STATX_BTIME;
  mix(born ? static_cast<uint64_t>(sx.stx_btime.tv_sec) : 0);
  mix(born ? sx.stx_btime.tv_nsec : 0);
  return id == 0 ? 1 : id;
}

}  // namespace tagset::platform
