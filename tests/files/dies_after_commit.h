// The file system of a station that dies right after a change is committed: once
// armed, the first sync of its journal returns and every call after it fails, so
// that the journal alone holds the change (the data and key files never get it).
// end() ends its process as the system would: its files close, its locks go.
#pragma once
#include <map>
#include <string>

#include "platform/file_system_wrapper.h"
#include "tests/files/fixture.h"

namespace tagset::files::testing {

class DiesAfterCommit final : public platform::FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  void arm() { armed_ = true; }
  bool dead() const { return dead_; }
  void end() {
    dead_ = true;
    for (const auto& [h, path] : paths_) FileSystemWrapper::close(h);
    paths_.clear();
  }

  platform::DosError open(const std::string& p, platform::Access a, platform::Share s, platform::Handle* h) override {
    if (dead_) return 13;
    const platform::DosError e = FileSystemWrapper::open(p, a, s, h);
    if (e == 0) paths_[*h] = p;
    return e;
  }
  platform::DosError create(const std::string& p, platform::Share s, platform::Handle* h) override {
    if (dead_) return 13;
    const platform::DosError e = FileSystemWrapper::create(p, s, h);
    if (e == 0) paths_[*h] = p;
    return e;
  }
  platform::DosError close(platform::Handle h) override {
    paths_.erase(h);
    return FileSystemWrapper::close(h);
  }
  platform::DosError read_at(platform::Handle h, uint64_t o, void* b, size_t n, size_t* g) override {
    return dead_ ? 13 : FileSystemWrapper::read_at(h, o, b, n, g);
  }
  platform::DosError write_at(platform::Handle h, uint64_t o, const void* b, size_t n, size_t* p) override {
    return dead_ ? 13 : FileSystemWrapper::write_at(h, o, b, n, p);
  }
  platform::DosError size(platform::Handle h, uint64_t* o) override { return dead_ ? 13 : FileSystemWrapper::size(h, o); }
  platform::DosError truncate(platform::Handle h, uint64_t n) override {
    return dead_ ? 13 : FileSystemWrapper::truncate(h, n);
  }
  platform::DosError lock(platform::Handle h, uint64_t o, uint64_t l, bool w) override {
    return dead_ ? 13 : FileSystemWrapper::lock(h, o, l, w);
  }
  platform::DosError sync(platform::Handle h) override {
    if (dead_) return 13;
    const platform::DosError e = FileSystemWrapper::sync(h);
    const auto it = paths_.find(h);
    if (armed_ && it != paths_.end() && it->second.size() > 4 && it->second.substr(it->second.size() - 4) == ".JNL")
      dead_ = true;
    return e;
  }
  platform::DosError rename(const std::string& a, const std::string& b) override {
    return dead_ ? 13 : FileSystemWrapper::rename(a, b);
  }
  platform::DosError remove(const std::string& p) override { return dead_ ? 13 : FileSystemWrapper::remove(p); }

 private:
  bool armed_ = false, dead_ = false;
  std::map<platform::Handle, std::string> paths_;
};

// A station on `files` that adds `name` and dies as soon as that change is committed:
// the journal alone holds it. False when the station did not get so far.
inline bool add_and_die(platform::FileSystem& files, const std::string& name) {
  DiesAfterCommit dying(files);
  Station s(false, &dying);
  s.abandoned = true;
  if (s.run([&] { SHARE(s.names.file); }) != kErrNone) return false;
  dying.arm();
  try {
    s.add_name(name);
  } catch (const ProgramEnd&) {
  }
  return dying.dead();
}

}  // namespace tagset::files::testing
