// FileSystem: the file services the runtime needs, with DOS semantics on POSIX.
// Every failure is a DOS error number (platform/dos_error.h); errno never leaves
// the backend. Share modes are enforced between processes with byte-range locks.
//
// A name is only ever opened as a plain file of its own: open and create refuse a
// symbolic link at the end of the name, a file with a second name (a hard link) when
// it would be written, and a FIFO, device or socket, with access denied (5) and the
// extended error kLinkRefused or kNotPlainFile. Whoever may write in a shared folder
// could otherwise have the program read, write or wait on a file elsewhere. There is
// no other way to open a name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos_error.h"

namespace tagset::platform {

using Handle = int;  // -1 is no handle

enum class Access : uint8_t { kRead, kWrite, kReadWrite };

// DOS share modes: what other openers of the same file are still allowed.
// What a name in a folder stands for, the name itself looked at (a symbolic link is
// not followed).
enum class FileKind : uint8_t { kMissing, kRegular, kFolder, kLink, kOther /* a FIFO, a device, a socket */ };

enum class Share : uint8_t {
  kCompat,      // no sharing requested (treated as deny-none)
  kDenyWrite,   // others may read but not write (a file opened "alone")
  kDenyNone,    // others may do anything ("shared")
  kDenyAll,     // exclusive
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual DosError open(const std::string& path, Access access, Share share, Handle* out) = 0;
  // Creates and opens read/write: a new file is made exclusively (nothing already at
  // the name is followed); a plain file already there is opened and cut to nothing.
  virtual DosError create(const std::string& path, Share share, Handle* out) = 0;
  virtual DosError close(Handle h) = 0;
  virtual DosError read_at(Handle h, uint64_t offset, void* buf, size_t n, size_t* got) = 0;
  virtual DosError write_at(Handle h, uint64_t offset, const void* buf, size_t n, size_t* put) = 0;
  virtual DosError size(Handle h, uint64_t* out) = 0;
  // Exclusive byte-range lock held by this open file description; `wait` blocks until
  // granted, else a range another holds is refused (access denied, lock violation).
  virtual DosError lock(Handle h, uint64_t offset, uint64_t length, bool wait) = 0;
  // A shared lock of the range: held beside other shared locks, never beside an
  // exclusive one; taken at once or refused as above. An exclusive lock this handle
  // holds on the range becomes shared. Backends without shared locks take it exclusive.
  virtual DosError lock_shared(Handle h, uint64_t offset, uint64_t length) { return lock(h, offset, length, false); }
  virtual DosError unlock(Handle h, uint64_t offset, uint64_t length) = 0;
  // True when another open file holds a lock on any byte of the range (a backend
  // without locks between openers knows of none).
  virtual bool locked_elsewhere([[maybe_unused]] Handle h, [[maybe_unused]] uint64_t offset,
                                [[maybe_unused]] uint64_t length) {
    return false;
  }
  // Cuts the file to `size` bytes (or extends it with zeros).
  virtual DosError truncate(Handle h, uint64_t size) = 0;
  // Commits the file's data to the disk. On a folder handle (lock_folder): commits the
  // creations, renames and removals made in the folder.
  virtual DosError sync(Handle h) = 0;
  // Takes the folder's exclusive lock and returns a handle on the folder that holds it
  // until close(); while another process holds it the call is refused at once (access
  // denied, lock violation), so that the caller decides how long to wait. Processes
  // that create or replace files in a folder take it so that two never do so at once.
  virtual DosError lock_folder(const std::string& folder, Handle* out) = 0;
  virtual DosError remove(const std::string& path) = 0;
  virtual DosError rename(const std::string& from, const std::string& to) = 0;
  // True when anything has the name, a link (even one leading nowhere) included.
  virtual bool exists(const std::string& path) = 0;
  virtual bool is_char_device(Handle h) = 0;
  // Absolute, normalised form of `path` (relative to the current folder).
  virtual std::string full_path(const std::string& path) = 0;
  // The extended error of the last failure (32 for a sharing violation), as DOS 3 reports it.
  virtual DosError extended_error() = 0;
  // True when the file lies on a disk of this machine, so that a read sees every
  // write another process has finished without taking a lock first. Files on a
  // network share, or on a file system not known here, are not local.
  virtual bool is_local([[maybe_unused]] Handle h) { return false; }
  // A read-only view of the first `length` bytes of a local file that shows every
  // write to them as soon as it is made, by any process; null where there is none.
  // The file must not become shorter than the view while it is in use.
  virtual const uint8_t* map_view([[maybe_unused]] Handle h, [[maybe_unused]] size_t length) { return nullptr; }
  virtual void unmap_view([[maybe_unused]] const uint8_t* view, [[maybe_unused]] size_t length) {}
  // How many reads of a view have met its file cut short under it (they found zeros
  // from there on) since the program started: a reader that sees the count move while
  // it copies from a view reads the file itself instead.
  virtual uint64_t view_faults() const { return 0; }

  // What `path` is, without following a link and without opening it (a FIFO that is
  // opened may wait for a writer).
  virtual FileKind kind(const std::string& path) { return exists(path) ? FileKind::kRegular : FileKind::kMissing; }
  // A number that tells the open file from every other: kept when the file is renamed
  // or rewritten, never shared by a copy of it. 0 where the system tells none.
  virtual uint64_t identity([[maybe_unused]] Handle h) { return 0; }
  // Gives the file just made (open as `h`) the group and the permission bits of
  // `like`: the file it belongs beside, so that whoever may work on that one may work
  // on this; or, for a file that belongs to no other yet, its folder (the group may
  // then read and write it as far as it may read and write in the folder).
  virtual DosError match_owner([[maybe_unused]] Handle h, [[maybe_unused]] const std::string& like) { return dos::kOk; }
};

}  // namespace tagset::platform
