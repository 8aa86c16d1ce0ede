#include "platform/mem_files.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <tuple>

#include "platform/path_text.h"

namespace tagset::platform {

namespace {

constexpr uint64_t kSector = 512;

void apply_write(std::string& data, uint64_t offset, const char* bytes, size_t n) {
  if (data.size() < offset + n) data.resize(offset + n, '\0');
  std::memcpy(data.data() + offset, bytes, n);
}

}  // namespace

MemFileSystem::MemFileSystem(std::string folder) : folder_(std::move(folder)) {}

MemFileSystem::MemFileSystem(const MemFileSystem& o)
    : capacity(o.capacity),
      reads(o.reads),
      syncs(o.syncs),
      folder_(o.folder_),
      links_(o.links_),
      folder_locks_(o.folder_locks_),
      folder_handles_(o.folder_handles_),
      next_(o.next_),
      extended_(o.extended_),
      writes_(o.writes_),
      stop_at_(o.stop_at_),
      order_(o.order_),
      fill_at_(o.fill_at_),
      denied_(o.denied_),
      stopped_(o.stopped_) {
  folder_owner = o.folder_owner;
  std::map<const File*, std::shared_ptr<File>> copies;
  auto copy_of = [&](const std::shared_ptr<File>& f) {
    auto& c = copies[f.get()];
    if (!c) c = std::make_shared<File>(*f);
    return c;
  };
  for (const auto& [p, f] : o.files_) files_[p] = copy_of(f);
  for (const auto& [h, open] : o.handles_) handles_[h] = Open{copy_of(open.file), open.access, open.share};
  for (const auto& [f, v] : o.locks_)
    if (copies.count(f)) locks_[copies[f].get()] = v;
}

DosError MemFileSystem::fail(DosError e, DosError extended) {
  extended_ = extended ? extended : e;
  return e;
}

bool MemFileSystem::dead() {
  if (stopped_) fail(dos::kInvalidData);
  return stopped_;
}

void MemFileSystem::count_write() {
  ++writes_;
  if (stop_at_ != 0 && writes_ >= stop_at_) stopped_ = true;
  if (fill_at_ != 0 && writes_ >= fill_at_) {
    capacity = std::max<uint64_t>(1, used());
    fill_at_ = 0;
  }
}

// Every file made in any of the file systems of a process has a number of its own, so
// that a file put into a second one (a copy of a folder) is never the same file.
std::shared_ptr<MemFileSystem::File> MemFileSystem::new_file() {
  static std::atomic<uint64_t> serials{0};
  auto f = std::make_shared<File>();
  f->serial = ++serials;
  return f;
}

MemFileSystem::Open* MemFileSystem::handle(Handle h) {
  auto it = handles_.find(h);
  return it == handles_.end() ? nullptr : &it->second;
}

std::string MemFileSystem::full_path(const std::string& path) {
  std::string abs = !path.empty() && path[0] == '/' ? path : folder_ + "/" + path;
  return normal_path(abs);
}

// The share rules of the POSIX backend: an open is refused when it would write (read)
// a file another handle denies writing (reading), or deny what another handle does.
DosError MemFileSystem::admit(const File* f, Access access, Share share) {
  const bool reading = access != Access::kWrite, writing = access != Access::kRead;
  const bool deny_write = share == Share::kDenyWrite || share == Share::kDenyAll;
  const bool deny_read = share == Share::kDenyAll;
  for (const auto& [h, o] : handles_) {
    if (o.file.get() != f) continue;
    const bool o_reads = o.access != Access::kWrite, o_writes = o.access != Access::kRead;
    const bool o_deny_write = o.share == Share::kDenyWrite || o.share == Share::kDenyAll;
    const bool o_deny_read = o.share == Share::kDenyAll;
    if ((writing && o_deny_write) || (reading && o_deny_read) || (deny_write && o_writes) || (deny_read && o_reads))
      return fail(dos::kAccessDenied, dos::kSharingViolation);
  }
  return dos::kOk;
}

DosError MemFileSystem::open(const std::string& path, Access access, Share share, Handle* out) {
  *out = -1;
  if (dead()) return dos::kInvalidData;
  if (denied_.count(full_path(path))) return fail(dos::kAccessDenied);
  if (links_.count(full_path(path))) return fail(dos::kAccessDenied, dos::kLinkRefused);
  auto it = files_.find(full_path(path));
  if (it == files_.end()) return fail(dos::kFileNotFound);
  if (DosError e = admit(it->second.get(), access, share)) return e;
  *out = next_++;
  handles_[*out] = Open{it->second, access, share};
  extended_ = 0;
  return dos::kOk;
}

DosError MemFileSystem::create(const std::string& path, Share share, Handle* out) {
  *out = -1;
  if (dead()) return dos::kInvalidData;
  const std::string full = full_path(path);
  if (denied_.count(full)) return fail(dos::kAccessDenied);
  if (links_.count(full)) return fail(dos::kAccessDenied, dos::kLinkRefused);
  auto it = files_.find(full);
  if (it == files_.end()) {
    it = files_.emplace(full, new_file()).first;
  } else {
    if (DosError e = admit(it->second.get(), Access::kReadWrite, share)) return e;
    File& f = *it->second;
    if (!f.data.empty()) {
      f.data.clear();
      f.unsynced.push_back(Change{++order_, true, 0, {}});
      count_write();
    }
  }
  *out = next_++;
  handles_[*out] = Open{it->second, Access::kReadWrite, share};
  extended_ = 0;
  return dos::kOk;
}

DosError MemFileSystem::close(Handle h) {
  if (folder_handles_.count(h)) {
    folder_locks_.erase(folder_handles_[h]);
    folder_handles_.erase(h);
    return dos::kOk;
  }
  Open* o = handle(h);
  if (o == nullptr) return fail(dos::kInvalidHandle);
  auto lit = locks_.find(o->file.get());
  if (lit != locks_.end()) {
    auto& v = lit->second;
    v.erase(std::remove_if(v.begin(), v.end(), [h](const Lock& l) { return l.h == h; }), v.end());
  }
  handles_.erase(h);
  return dos::kOk;
}

DosError MemFileSystem::read_at(Handle h, uint64_t offset, void* buf, size_t n, size_t* got) {
  if (got) *got = 0;
  if (dead()) return dos::kInvalidData;
  Open* o = handle(h);
  if (o == nullptr) return fail(dos::kInvalidHandle);
  if (o->access == Access::kWrite) return fail(dos::kAccessDenied);
  ++reads;
  const std::string& d = o->file->data;
  const size_t take = offset >= d.size() ? 0 : static_cast<size_t>(std::min<uint64_t>(n, d.size() - offset));
  if (take) std::memcpy(buf, d.data() + offset, take);
  if (got) *got = take;
  return dos::kOk;
}

uint64_t MemFileSystem::used() const {
  uint64_t total = 0;
  for (const auto& [p, f] : files_) total += f->data.size();
  return total;
}

DosError MemFileSystem::write_at(Handle h, uint64_t offset, const void* buf, size_t n, size_t* put) {
  if (put) *put = 0;
  if (dead()) return dos::kInvalidData;
  Open* o = handle(h);
  if (o == nullptr) return fail(dos::kInvalidHandle);
  if (o->access == Access::kRead) return fail(dos::kAccessDenied);
  File& f = *o->file;
  size_t take = n;
  bool full = false;
  if (capacity != 0 && offset + n > f.data.size()) {
    const uint64_t others = used() - f.data.size();
    const uint64_t room = capacity > others ? capacity - others : 0;
    if (offset + n > room) {
      take = offset >= room ? 0 : static_cast<size_t>(room - offset);
      full = true;
    }
  }
  const char* bytes = static_cast<const char*>(buf);
  apply_write(f.data, offset, bytes, take);
  for (uint64_t at = offset; at < offset + take;) {
    const uint64_t end = std::min<uint64_t>(offset + take, (at / kSector + 1) * kSector);
    f.unsynced.push_back(Change{++order_, false, at, std::string(bytes + (at - offset), end - at)});
    at = end;
  }
  count_write();
  if (put) *put = take;
  if (full) return fail(dos::kDiskFull);
  extended_ = 0;
  return dos::kOk;
}

DosError MemFileSystem::size(Handle h, uint64_t* out) {
  if (dead()) return dos::kInvalidData;
  Open* o = handle(h);
  if (o == nullptr) return fail(dos::kInvalidHandle);
  *out = o->file->data.size();
  return dos::kOk;
}

DosError MemFileSystem::truncate(Handle h, uint64_t size) {
  if (dead()) return dos::kInvalidData;
  Open* o = handle(h);
  if (o == nullptr) return fail(dos::kInvalidHandle);
  if (o->access == Access::kRead) return fail(dos::kAccessDenied);
  File& f = *o->file;
  f.data.resize(size, '\0');
  f.unsynced.push_back(Change{++order_, true, size, {}});
  count_write();
  return dos::kOk;
}

DosError MemFileSystem::lock(Handle h, uint64_t offset, uint64_t length, bool) {
  return take_lock(h, offset, length, false);
}

DosError MemFileSystem::lock_shared(Handle h, uint64_t offset, uint64_t length) {
  return take_lock(h, offset, length, true);
}

DosError MemFileSystem::take_lock(Handle h, uint64_t offset, uint64_t length, bool shared) {
  if (dead()) return dos::kInvalidData;
  Open* o = handle(h);
  if (o == nullptr) return fail(dos::kInvalidHandle);
  auto& v = locks_[o->file.get()];
  Lock* same = nullptr;
  for (Lock& l : v) {
    if (l.offset < offset + length && offset < l.offset + l.length) {
      if (l.h != h) {
        if (!shared || !l.shared) return fail(dos::kAccessDenied, dos::kLockViolation);
      } else if (l.offset == offset && l.length == length) {
        same = &l;
      }
    }
  }
  if (same != nullptr)
    same->shared = shared;
  else
    v.push_back(Lock{h, offset, length, shared});
  return dos::kOk;
}

bool MemFileSystem::locked_elsewhere(Handle h, uint64_t offset, uint64_t length) {
  Open* o = handle(h);
  if (o == nullptr) return false;
  auto it = locks_.find(o->file.get());
  if (it == locks_.end()) return false;
  for (const Lock& l : it->second)
    if (l.h != h && l.offset < offset + length && offset < l.offset + l.length) return true;
  return false;
}

DosError MemFileSystem::unlock(Handle h, uint64_t offset, uint64_t length) {
  Open* o = handle(h);
  if (o == nullptr) return fail(dos::kInvalidHandle);
  auto& v = locks_[o->file.get()];
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->h == h && it->offset == offset && it->length == length) {
      v.erase(it);
      return dos::kOk;
    }
  }
  return dos::kOk;
}

DosError MemFileSystem::sync(Handle h) {
  if (dead()) return dos::kInvalidData;
  if (folder_handles_.count(h)) return dos::kOk;  // the folder's metadata is always durable
  Open* o = handle(h);
  if (o == nullptr) return fail(dos::kInvalidHandle);
  ++syncs;
  File& f = *o->file;
  f.durable = f.data;
  f.unsynced.clear();
  return dos::kOk;
}

DosError MemFileSystem::lock_folder(const std::string& folder, Handle* out) {
  *out = -1;
  if (dead()) return dos::kInvalidData;
  const std::string full = full_path(folder);
  if (folder_locks_.count(full)) return fail(dos::kAccessDenied, dos::kLockViolation);
  *out = next_++;
  folder_locks_[full] = *out;
  folder_handles_[*out] = full;
  return dos::kOk;
}

DosError MemFileSystem::remove(const std::string& path) {
  if (dead()) return dos::kInvalidData;
  const std::string full = full_path(path);
  return files_.erase(full) || links_.erase(full) ? dos::kOk : fail(dos::kFileNotFound);
}

DosError MemFileSystem::rename(const std::string& from, const std::string& to) {
  if (dead()) return dos::kInvalidData;
  const std::string source = full_path(from), target = full_path(to);
  // Either name may be a link: the link itself is moved, or replaced.
  if (auto link = links_.find(source); link != links_.end()) {
    const std::string leads_to = link->second;
    links_.erase(link);
    files_.erase(target);
    links_[target] = leads_to;
    return dos::kOk;
  }
  auto it = files_.find(source);
  if (it == files_.end()) return fail(dos::kFileNotFound);
  std::shared_ptr<File> f = it->second;
  files_.erase(it);
  links_.erase(target);
  files_[target] = f;
  return dos::kOk;
}

bool MemFileSystem::exists(const std::string& path) {
  return !stopped_ && (files_.count(full_path(path)) != 0 || links_.count(full_path(path)) != 0);
}

void MemFileSystem::put_link(const std::string& path, const std::string& target) {
  files_.erase(full_path(path));
  links_[full_path(path)] = target;
}

bool MemFileSystem::is_link(const std::string& path) const {
  return links_.count(const_cast<MemFileSystem*>(this)->full_path(path)) != 0;
}

bool MemFileSystem::has(const std::string& path) const {
  return files_.count(const_cast<MemFileSystem*>(this)->full_path(path)) != 0;
}

std::string MemFileSystem::contents(const std::string& path) const {
  auto it = files_.find(const_cast<MemFileSystem*>(this)->full_path(path));
  return it == files_.end() ? std::string() : it->second->data;
}

void MemFileSystem::put(const std::string& path, const std::string& bytes) {
  auto& f = files_[full_path(path)];
  if (!f) f = new_file();
  f->data = f->durable = bytes;
  f->unsynced.clear();
}

FileKind MemFileSystem::kind(const std::string& path) {
  if (links_.count(full_path(path))) return FileKind::kLink;
  return files_.count(full_path(path)) ? FileKind::kRegular : FileKind::kMissing;
}

uint64_t MemFileSystem::identity(Handle h) {
  Open* o = handle(h);
  return o == nullptr ? 0 : o->file->serial;
}

DosError MemFileSystem::match_owner(Handle h, const std::string& like) {
  Open* o = handle(h);
  if (o == nullptr) return fail(dos::kInvalidHandle);
  auto it = files_.find(full_path(like));
  if (it != files_.end()) {
    o->file->owner = {it->second->owner.mode & 0666, it->second->owner.group};
  } else if (full_path(like) == full_path(folder_)) {
    o->file->owner = {(o->file->owner.mode & 0666) | (folder_owner.mode & 0060), folder_owner.group};
  } else {
    return fail(dos::kFileNotFound);
  }
  return dos::kOk;
}

MemFileSystem::Owner MemFileSystem::owner(const std::string& path) const {
  auto it = files_.find(const_cast<MemFileSystem*>(this)->full_path(path));
  return it == files_.end() ? Owner{} : it->second->owner;
}

void MemFileSystem::set_owner(const std::string& path, Owner o) {
  auto it = files_.find(full_path(path));
  if (it != files_.end()) it->second->owner = o;
}

void MemFileSystem::deny(const std::string& path, bool denied) {
  if (denied)
    denied_.insert(full_path(path));
  else
    denied_.erase(full_path(path));
}

std::vector<std::string> MemFileSystem::paths() const {
  std::vector<std::string> out;
  for (const auto& [p, f] : files_) out.push_back(p);
  return out;
}

std::vector<MemFileSystem::Piece> MemFileSystem::unsynced() const {
  std::vector<std::tuple<uint64_t, Piece>> all;
  for (const auto& [p, f] : files_)
    for (const Change& c : f->unsynced)
      all.emplace_back(c.order, Piece{p, c.truncation, c.offset, c.truncation ? 0 : c.bytes.size()});
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  std::vector<Piece> out;
  for (auto& [order, piece] : all) out.push_back(std::move(piece));
  return out;
}

void MemFileSystem::restart() {
  handles_.clear();
  locks_.clear();
  folder_locks_.clear();
  folder_handles_.clear();
  stopped_ = false;
  stop_at_ = 0;
}

void MemFileSystem::kill() {
  restart();
}

void MemFileSystem::cut_power(const std::function<bool(size_t piece)>& keep) {
  std::vector<std::pair<uint64_t, File*>> order;
  for (const auto& [p, f] : files_)
    for (const Change& c : f->unsynced) order.emplace_back(c.order, f.get());
  std::sort(order.begin(), order.end());
  std::map<uint64_t, bool> kept;
  for (size_t i = 0; i < order.size(); ++i) kept[order[i].first] = keep(i);
  for (const auto& [p, f] : files_) {
    for (const Change& c : f->unsynced) {
      if (!kept[c.order]) continue;
      if (c.truncation)
        f->durable.resize(c.offset, '\0');
      else
        apply_write(f->durable, c.offset, c.bytes.data(), c.bytes.size());
    }
    f->data = f->durable;
    f->unsynced.clear();
  }
  restart();
}

}  // namespace tagset::platform
