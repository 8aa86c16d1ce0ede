// MemFileSystem: the FileSystem in memory, for tests and fuzzing, with a power-loss
// mode. Several handles may have one file open at once ("stations" in one process):
// share modes and byte-range locks work between handles as between processes on the
// POSIX backend. One thread cannot wait for itself, so a lock or folder lock that
// would have to wait for another handle is refused (access denied, lock violation).
//
// Power loss. Each file keeps, besides what every handle sees, what is on the disk:
// its state at its last sync. Every write and truncation since then is kept as
// unsynced pieces, a write cut at 512-byte sector boundaries (a piece of one sector
// is on the disk whole or not at all). A test can stop the world after the k-th
// write (every later call fails, as if the machine had stopped), then
//   - kill(): every process ends; what they wrote stays (it is in the page cache);
//   - cut_power(keep): the disk keeps its synced state plus the unsynced pieces that
//     `keep` chooses, applied in the order they were written.
// Both close every handle and drop every lock. Creating, renaming and removing files
// are durable at once (the folder's metadata is taken to be journaled).
//
// Links. A test can put a symbolic link at a name (put_link), as another user of a
// shared folder could: open and create refuse it as the POSIX backend does (access
// denied, kLinkRefused), exists() counts it, remove and rename take the link itself.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tagset::platform {

class MemFileSystem final : public FileSystem {
 public:
  // Relative paths are taken relative to `folder`.
  explicit MemFileSystem(std::string folder = "/mem");
  // A copy is a second machine in the same state (files, handles, locks): a test
  // cuts the power of copies in different ways.
  MemFileSystem(const MemFileSystem& other);
  MemFileSystem& operator=(const MemFileSystem&) = delete;

  DosError open(const std::string& path, Access access, Share share, Handle* out) override;
  DosError create(const std::string& path, Share share, Handle* out) override;
  DosError close(Handle h) override;
  DosError read_at(Handle h, uint64_t offset, void* buf, size_t n, size_t* got) override;
  DosError write_at(Handle h, uint64_t offset, const void* buf, size_t n, size_t* put) override;
  DosError size(Handle h, uint64_t* out) override;
  DosError truncate(Handle h, uint64_t size) override;
  DosError lock(Handle h, uint64_t offset, uint64_t length, bool wait) override;
  DosError lock_shared(Handle h, uint64_t offset, uint64_t length) override;
  DosError unlock(Handle h, uint64_t offset, uint64_t length) override;
  bool locked_elsewhere(Handle h, uint64_t offset, uint64_t length) override;
  DosError sync(Handle h) override;
  DosError lock_folder(const std::string& folder, Handle* out) override;
  DosError remove(const std::string& path) override;
  DosError rename(const std::string& from, const std::string& to) override;
  bool exists(const std::string& path) override;
  bool is_char_device(Handle) override { return false; }
  std::string full_path(const std::string& path) override;
  DosError extended_error() override { return extended_; }
  FileKind kind(const std::string& path) override;
  uint64_t identity(Handle h) override;  // a number given to each file as it is made
  DosError match_owner(Handle h, const std::string& like) override;

  // --- owners: the permission bits and the group of each file, as POSIX keeps them
  // (a new file: 0644, group 0); not enforced, only kept for match_owner and tests.
  struct Owner {
    uint32_t mode = 0644, group = 0;
    bool operator==(const Owner&) const = default;
  };
  Owner owner(const std::string& path) const;
  void set_owner(const std::string& path, Owner o);
  Owner folder_owner{0755, 0};  // the folder's (every file lies in one folder)

  // --- contents, as every handle sees them ----------------------------------------
  bool has(const std::string& path) const;
  std::string contents(const std::string& path) const;  // "" when there is no such file
  // Puts a file in place (synced), as if it had been copied there before the run.
  void put(const std::string& path, const std::string& bytes);
  std::vector<std::string> paths() const;  // full paths, sorted (links left out)
  // A symbolic link at `path` to `target`, which need not be there; what was at the
  // name goes.
  void put_link(const std::string& path, const std::string& target);
  bool is_link(const std::string& path) const;
  int open_handles() const { return static_cast<int>(handles_.size()); }

  // --- faults ------------------------------------------------------------------
  // Room on the disk for the bytes of all files together; a write beyond it writes
  // what fits and fails with disk full. 0: no limit.
  uint64_t capacity = 0;
  // After the k-th write from now on, the disk is full: the capacity becomes what is
  // used then (0: never). Writes within a file's length still succeed, as on a disk.
  void fill_after(uint64_t k) { fill_at_ = k == 0 ? 0 : writes_ + k; }
  // A name that no open or create may reach (access denied), as another user's file
  // of mode 600 or a file in a folder one may not write; false lets it be reached again.
  void deny(const std::string& path, bool denied = true);
  // Counts of the calls that reach the disk.
  uint64_t reads = 0, syncs = 0;

  // --- power loss ----------------------------------------------------------------
  // Writes (write_at calls and truncations) so far: the points where the world can stop.
  uint64_t writes() const { return writes_; }
  // After the k-th write from now on, the world stops (0: never).
  void stop_after(uint64_t k) { stop_at_ = k == 0 ? 0 : writes_ + k; }
  bool stopped() const { return stopped_; }
  struct Piece {
    std::string path;
    bool truncation = false;
    uint64_t offset = 0;  // the write's offset, or the truncation's size
    uint64_t length = 0;
  };
  // The unsynced pieces of every file, in the order they were written.
  std::vector<Piece> unsynced() const;
  void kill();
  void cut_power(const std::function<bool(size_t piece)>& keep);

 private:
  struct Change {
    uint64_t order = 0;
    bool truncation = false;
    uint64_t offset = 0;
    std::string bytes;  // a write's bytes (at most one sector)
  };
  struct File {
    std::string data;     // what the handles see
    std::string durable;  // what is on the disk
    std::vector<Change> unsynced;
    uint64_t serial = 0;  // identity()
    Owner owner;
  };
  struct Open {
    std::shared_ptr<File> file;
    Access access = Access::kRead;
    Share share = Share::kDenyNone;
  };
  struct Lock {
    Handle h;
    uint64_t offset, length;
    bool shared = false;
  };

  DosError fail(DosError e, DosError extended = 0);
  bool dead();  // the world has stopped: the call fails
  void count_write();
  Open* handle(Handle h);
  DosError admit(const File* f, Access access, Share share);
  DosError take_lock(Handle h, uint64_t offset, uint64_t length, bool shared);
  uint64_t used() const;
  void restart();
  std::shared_ptr<File> new_file();

  std::string folder_;
  std::map<std::string, std::shared_ptr<File>> files_;
  std::map<std::string, std::string> links_;  // full path -> where the link leads
  std::map<Handle, Open> handles_;
  std::map<const File*, std::vector<Lock>> locks_;
  std::map<std::string, Handle> folder_locks_;  // folder -> handle that holds it
  std::map<Handle, std::string> folder_handles_;
  Handle next_ = 3;
  DosError extended_ = 0;
  uint64_t writes_ = 0, stop_at_ = 0, order_ = 0, fill_at_ = 0;
  std::set<std::string> denied_;
  bool stopped_ = false;
};

}  // namespace tagset::platform
