#include "platform/posix_files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/open_no_follow.h"
#include "platform/path_text.h"

namespace tagset::platform {

namespace {

enum Marker : uint64_t { kMarkRead = 0, kMarkWrite = 1, kMarkDenyWrite = 2, kMarkDenyRead = 3 };

bool ofd_lock(int fd, short type, uint64_t offset, uint64_t length, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  for (;;) {
    if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// True when another open file description holds a lock on a byte of the range
// (`unknown` when the system cannot say).
bool range_taken(int fd, uint64_t offset, uint64_t length, bool unknown) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return unknown;
  return fl.l_type != F_UNLCK;
}

bool marker_taken(int fd, uint64_t marker) { return range_taken(fd, kShareBase + marker, 1, false); }

DosError lock_failure(int err) {
  return err == EAGAIN || err == EACCES ? dos::kAccessDenied : dos_error_from_errno(err);
}

}  // namespace

DosError PosixFileSystem::fail(DosError e, DosError extended) {
  extended_ = extended ? extended : e;
  return e;
}

// Takes this opener's markers first, then looks for conflicting ones, so two
// openers racing each other can at worst both be refused, never both admitted.
DosError PosixFileSystem::claim_share(Handle h, Access access, Share share) {
  const bool reads = access != Access::kWrite;
  const bool writes = access != Access::kRead;
  const bool deny_write = share == Share::kDenyWrite || share == Share::kDenyAll;
  const bool deny_read = share == Share::kDenyAll;
  std::vector<uint64_t> mine;
  if (reads) mine.push_back(kMarkRead);
  if (writes) mine.push_back(kMarkWrite);
  if (deny_write) mine.push_back(kMarkDenyWrite);
  if (deny_read) mine.push_back(kMarkDenyRead);
  for (uint64_t m : mine) {
    if (!ofd_lock(h, F_RDLCK, kShareBase + m, 1, false)) {
      // A read lock needs read access; a write-only open cannot take one.
      if (errno == EBADF) continue;
      return fail(dos_error_from_errno(errno));
    }
  }
  const bool refused = (writes && marker_taken(h, kMarkDenyWrite)) || (reads && marker_taken(h, kMarkDenyRead)) ||
                       (deny_write && marker_taken(h, kMarkWrite)) || (deny_read && marker_taken(h, kMarkRead));
  return refused ? fail(dos::kAccessDenied, dos::kSharingViolation) : dos::kOk;
}

// DOS tells a missing file (2) from a missing folder on the way to it (3).
static DosError open_error(const std::string& path, int err) {
  if (err != ENOENT) return dos_error_from_errno(err);
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return dos::kFileNotFound;
  struct stat st {};
  return ::stat(path.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? dos::kFileNotFound
                                                                                 : dos::kPathNotFound;
}

DosError PosixFileSystem::fail_open(const std::string& path, const OpenedName& o) {
  if (dos::is_refused_name(o.extended)) return fail(o.error, o.extended);
  return fail(o.error == dos::kFileNotFound ? open_error(path, ENOENT) : o.error);
}

// Every name is opened through open_no_follow: no link is followed, and nothing but a
// plain file is opened.
DosError PosixFileSystem::open(const std::string& path, Access access, Share share, Handle* out) {
  *out = -1;
  const int flags = access == Access::kRead ? O_RDONLY : access == Access::kWrite ? O_WRONLY : O_RDWR;
  const OpenedName o = open_no_follow(path, flags);
  if (o.fd < 0) return fail_open(path, o);
  if (DosError e = claim_share(o.fd, access, share)) {
    ::close(o.fd);
    return e;
  }
  *out = o.fd;
  extended_ = 0;
  return dos::kOk;
}

// A new file is made with O_EXCL, so that nothing that took the name first (a link
// to a file elsewhere) is opened instead; a plain file found there is opened as
// open() opens one, and cut only once the share state admits it.
DosError PosixFileSystem::create(const std::string& path, Share share, Handle* out) {
  *out = -1;
  for (int attempt = 0;; ++attempt) {
    OpenedName o = open_no_follow(path, O_RDWR | O_CREAT | O_EXCL);
    if (o.fd < 0 && o.already_there) {
      o = open_no_follow(path, O_RDWR);
      // Removed between the two opens: made anew (a name that keeps coming and
      // going is given up on).
      if (o.fd < 0 && o.error == dos::kFileNotFound && attempt < 3) continue;
    }
    if (o.fd < 0) return fail_open(path, o);
    if (DosError e = claim_share(o.fd, Access::kReadWrite, share)) {
      ::close(o.fd);
      return e;
    }
    if (ftruncate(o.fd, 0) != 0) {
      const int err = errno;
      ::close(o.fd);
      return fail(dos_error_from_errno(err));
    }
    *out = o.fd;
    extended_ = 0;
    return dos::kOk;
  }
}

DosError PosixFileSystem::close(Handle h) {
  if (h < 0) return fail(dos::kInvalidHandle);
  return ::close(h) == 0 ? dos::kOk : fail(dos_error_from_errno(errno));
}

DosError PosixFileSystem::read_at(Handle h, uint64_t offset, void* buf, size_t n, size_t* got) {
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pread(h, static_cast<char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      if (got) *got = done;
      return fail(dos_error_from_errno(errno));
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  if (got) *got = done;
  return dos::kOk;
}

DosError PosixFileSystem::write_at(Handle h, uint64_t offset, const void* buf, size_t n, size_t* put) {
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pwrite(h, static_cast<const char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      if (put) *put = done;
      return fail(dos_error_from_errno(errno));
    }
    done += static_cast<size_t>(r);
  }
  if (put) *put = done;
  return dos::kOk;
}

DosError PosixFileSystem::size(Handle h, uint64_t* out) {
  // The length from the end's offset, not from fstat: on a file system with
  // fine-grained timestamps, asking for a file's times makes its next write take a
  // fine-grained time, which moves every file's next time on with it, so that each
  // write then changes the inode of whatever file it goes to and a sync of that file
  // has the inode to write as well. Reads and writes here all give their offset.
  const off_t end = ::lseek(h, 0, SEEK_END);
  if (end >= 0) {
    *out = static_cast<uint64_t>(end);
    return dos::kOk;
  }
  struct stat st {};
  if (fstat(h, &st) != 0) return fail(dos_error_from_errno(errno));  // a pipe or a terminal
  *out = static_cast<uint64_t>(st.st_size);
  return dos::kOk;
}

DosError PosixFileSystem::lock(Handle h, uint64_t offset, uint64_t length, bool wait) {
  if (ofd_lock(h, F_WRLCK, offset, length, wait)) return dos::kOk;
  const int err = errno;
  return fail(lock_failure(err), err == EAGAIN || err == EACCES ? dos::kLockViolation : 0);
}

DosError PosixFileSystem::lock_shared(Handle h, uint64_t offset, uint64_t length) {
  if (ofd_lock(h, F_RDLCK, offset, length, false)) return dos::kOk;
  const int err = errno;
  return fail(lock_failure(err), err == EAGAIN || err == EACCES ? dos::kLockViolation : 0);
}

bool PosixFileSystem::locked_elsewhere(Handle h, uint64_t offset, uint64_t length) {
  return range_taken(h, offset, length, true);
}

DosError PosixFileSystem::unlock(Handle h, uint64_t offset, uint64_t length) {
  if (ofd_lock(h, F_UNLCK, offset, length, false)) return dos::kOk;
  return fail(dos_error_from_errno(errno));
}

DosError PosixFileSystem::truncate(Handle h, uint64_t size) {
  return ::ftruncate(h, static_cast<off_t>(size)) == 0 ? dos::kOk : fail(dos_error_from_errno(errno));
}

DosError PosixFileSystem::sync(Handle h) { return ::fdatasync(h) == 0 ? dos::kOk : fail(dos_error_from_errno(errno)); }

// The folder lock is flock() on the folder itself: the data tool takes the same lock.
DosError PosixFileSystem::lock_folder(const std::string& folder, Handle* out) {
  *out = -1;
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(open_error(folder, errno));
  int r;
  while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (r != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return fail(dos::kAccessDenied, dos::kLockViolation);
    return fail(dos_error_from_errno(err));
  }
  *out = fd;
  extended_ = 0;
  return dos::kOk;
}

DosError PosixFileSystem::remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? dos::kOk : fail(dos_error_from_errno(errno));
}

DosError PosixFileSystem::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? dos::kOk : fail(dos_error_from_errno(errno));
}

// A link counts as there, even one that leads nowhere: the name is taken.
bool PosixFileSystem::exists(const std::string& path) { return kind_of_name(path) != NameKind::kMissing; }

bool PosixFileSystem::is_char_device(Handle h) {
  struct stat st {};
  return fstat(h, &st) == 0 && S_ISCHR(st.st_mode);
}

// The disk file systems of Linux whose page cache every process shares. Network
// file systems (NFS, SMB), FUSE and anything else unknown are left out.
bool PosixFileSystem::is_local(Handle h) {
  struct statfs st {};
  if (fstatfs(h, &st) != 0) return false;
  switch (static_cast<uint64_t>(st.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0xF2F52010:  // f2fs
    case 0x2FC12FC1:  // zfs
    case 0x3153464A:  // jfs
    case 0x52654973:  // reiserfs
    case 0xCA451A4E:  // bcachefs
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0x794C7630:  // overlayfs (container layers on a local disk)
      return true;
    default:
      return false;
  }
}

namespace {

// The views handed out, for the SIGBUS handler: a file cut short under its view
// (by another process) makes a read of a page past its new end raise SIGBUS.
constexpr size_t kMaxViews = 64;
std::atomic<uintptr_t> g_view_start[kMaxViews];
std::atomic<size_t> g_view_length[kMaxViews];
uintptr_t g_page = 4096;
struct sigaction g_previous_bus {};
std::once_flag g_bus_once;
std::mutex g_views_mutex;  // for noting and forgetting views (the handler only reads)
std::atomic<uint64_t> g_view_faults{0};  // reads of a view that met its file cut short

// A fault in a view: its pages from the one hit to its end read as zeros from now
// on (a private page of zeros put in their place), and the read goes on. Whoever
// reads the view then finds bytes that match nothing it knows (a header of zeros
// has no signature) and goes to the file itself, which tells it that the file is
// short. Any other SIGBUS goes where it went before.
void on_bus(int sig, siginfo_t* info, void* context) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (size_t i = 0; i < kMaxViews; ++i) {
    const uintptr_t start = g_view_start[i].load(std::memory_order_acquire);
    const uintptr_t end = start + g_view_length[i].load(std::memory_order_acquire);
    if (start == 0 || at < start || at >= end) continue;
    const uintptr_t from = at & ~(g_page - 1), to = (end + g_page - 1) & ~(g_page - 1);
    if (::mmap(reinterpret_cast<void*>(from), to - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      g_view_faults.fetch_add(1, std::memory_order_relaxed);
      return;
    }
  }
  if (g_previous_bus.sa_flags & SA_RESETHAND) {
    // The kernel would have put the default action back as it delivered the signal to
    // that handler; one that raises the signal again to end the process (the
    // terminal's) counts on it, and would otherwise come back here for ever.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGBUS, &dfl, nullptr);
  }
  if (g_previous_bus.sa_flags & SA_SIGINFO) {
    if (g_previous_bus.sa_sigaction != nullptr) g_previous_bus.sa_sigaction(sig, info, context);
  } else if (g_previous_bus.sa_handler != SIG_IGN && g_previous_bus.sa_handler != SIG_DFL) {
    g_previous_bus.sa_handler(sig);
  } else {
    ::signal(SIGBUS, SIG_DFL);  // the fault comes again and ends the process as it would have
  }
}

void catch_bus() {
  std::call_once(g_bus_once, [] {
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page > 0) g_page = static_cast<uintptr_t>(page);
    struct sigaction sa {};
    sa.sa_sigaction = on_bus;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, &g_previous_bus);
  });
}

}  // namespace

// A shared mapping of the file's pages: the page cache every process reads and
// writes through. Only bytes that the file holds are mapped; should the file be cut
// short under it later, its pages past the cut read as zeros (on_bus). With no room
// left to note one more view, there is none (the caller reads the file instead).
const uint8_t* PosixFileSystem::map_view(Handle h, size_t length) {
  const off_t size = ::lseek(h, 0, SEEK_END);  // not fstat: see size()
  if (length == 0 || size < 0 || static_cast<uint64_t>(size) < length) return nullptr;
  catch_bus();
  void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, h, 0);
  if (p == MAP_FAILED) return nullptr;
  const std::lock_guard<std::mutex> hold(g_views_mutex);
  for (size_t i = 0; i < kMaxViews; ++i) {
    if (g_view_start[i].load(std::memory_order_relaxed) != 0) continue;
    g_view_length[i].store(length, std::memory_order_release);
    g_view_start[i].store(reinterpret_cast<uintptr_t>(p), std::memory_order_release);
    return static_cast<const uint8_t*>(p);
  }
  ::munmap(p, length);
  return nullptr;
}

uint64_t PosixFileSystem::view_faults() const { return g_view_faults.load(std::memory_order_relaxed); }

void PosixFileSystem::unmap_view(const uint8_t* view, size_t length) {
  if (view == nullptr) return;
  const std::lock_guard<std::mutex> hold(g_views_mutex);
  for (size_t i = 0; i < kMaxViews; ++i)
    if (g_view_start[i].load(std::memory_order_acquire) == reinterpret_cast<uintptr_t>(view)) {
      g_view_start[i].store(0, std::memory_order_release);
      break;
    }
  ::munmap(const_cast<uint8_t*>(view), length);
}

std::string PosixFileSystem::full_path(const std::string& path) {
  std::string abs = path;
  if (abs.empty() || abs[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return path;
    abs = std::string(cwd) + "/" + path;
  }
  return normal_path(abs);
}

}  // namespace tagset::platform
