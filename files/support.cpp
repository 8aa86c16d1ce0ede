// Errors, the table of open files, raw I/O, declaration lookup and file names.
#include <algorithm>
#include <cctype>

#include "core/bytes.h"
#include "core/descriptor.h"
#include "core/errors.h"
#include "core/open_files.h"
#include "core/runtime.h"
#include "files/engine.h"

namespace tagset::files {

platform::FileSystem& fs() { return *rt().platform().files; }
FileTable& table() { return rt().layer<FileTable>(); }

// --- the table of open files ------------------------------------------------------------

void register_open(platform::Handle h, OpenKind kind, const std::string& path, uint8_t flags) {
  OpenFile f;
  f.handle = h;
  f.kind = kind == OpenKind::kFile    ? "FILE"
           : kind == OpenKind::kKey   ? "KEY"
           : kind == OpenKind::kIndex ? "INDX"
                                      : "OTHR";
  f.path = path;
  f.data_file = kind == OpenKind::kFile;
  f.flags = flags;
  f.owner = &table();
  register_open_file(f);
}
void unregister_open(platform::Handle h) { unregister_open_file(h); }
const std::string* open_file_name(platform::Handle h) {
  const OpenFile* f = find_open_file(h);
  return f ? &f->path : nullptr;
}
bool open_file_named(const std::string& path) { return find_open_file_by_path(path) != nullptr; }
void note_header_lock(platform::Handle h, bool locked) {
  if (OpenFile* f = find_open_file(h)) f->locked = locked;
}

// --- errors -------------------------------------------------------------------------------

void raise(std::string_view text, uint16_t code, platform::Handle handle) {
  const std::string* name = handle >= 0 ? open_file_name(handle) : nullptr;
  fatal_error(name ? std::string_view(*name) : text, code, handle);
}

void raise_dos(const std::string& path, platform::DosError e, platform::Handle handle) {
  const platform::DosError ext = fs().extended_error();
  set_dos_error(e, ext);
  uint16_t code = e;
  if (e == 0 && ext == platform::dos::kSharingViolation) code = 64;
  fatal_error(path + " :" + std::to_string(ext ? ext : e), code, handle);
}

size_t read_raw(const std::string& path, platform::Handle h, uint64_t at, void* buf, size_t n) {
  size_t got = 0;
  if (platform::DosError e = fs().read_at(h, at, buf, n, &got)) raise_dos(path, e, h);
  return got;
}

void write_raw(const std::string& path, platform::Handle h, uint64_t at, const void* buf, size_t n) {
  size_t put = 0;
  platform::DosError e = fs().write_at(h, at, buf, n, &put);
  if (e == 0 && put != n) e = platform::dos::kAccessDenied;
  if (e) raise_dos(path, e, h);
}

// --- declarations -----------------------------------------------------------------------

namespace {
std::string text_at(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

// Reads the FILE descriptor and its declaration blocks into a new control record.
std::unique_ptr<FileControl> parse_file(Area* area, const uint8_t* d, Operand id) {
  auto fc = std::make_unique<FileControl>();
  fc->area = area;
  fc->desc_offset = static_cast<uint32_t>(d - area->desc.data());
  fc->id = id;
  fc->name_id = get_u16(d + 6);
  const uint8_t* block = area->at(get_off24(d + 1));
  fc->attributes = get_u16(block);
  fc->record_name = text_at(block + 2, 12);
  fc->memo_name = text_at(block + 14, 12);
  fc->file_prefix = text_at(block + 26, 3);
  fc->record_prefix = text_at(block + 29, 3);
  fc->memo_length = get_u16(block + 32);
  fc->memo_extra = get_u16(block + 34);
  fc->field_count = get_u16(block + 36);
  fc->data_length = get_u16(block + 38);
  fc->field_descs.assign(block + 40, block + 40 + fc->field_count * kFieldDescSize);

  Area* garea = nullptr;
  const uint8_t* group = rt().descriptor(get_u16(d + 4), &garea);
  if (group[0] != kGroup || garea != area) fatal_error("", 47);
  fc->record_offset = get_off24(group + 1);

  const Operand first_key = get_u16(d + 8);
  const unsigned nkeys = d[10];
  uint32_t at = first_key == kOmitted ? 0 : static_cast<uint32_t>(rt().descriptor(first_key) - area->desc.data());
  for (unsigned i = 0; i < nkeys; ++i) {
    const uint8_t* kd = area->descriptor(at);
    if (kd[0] != kKey) fatal_error("", 47);
    KeyControl k;
    k.id = static_cast<Operand>(area->global ? global_id(at) : at);
    k.number = kd[9];
    k.flags = kd[6];
    k.length = kd[7];
    const uint8_t* kb = area->at(get_off24(kd + 1));
    k.name = text_at(kb, 16);
    for (unsigned c = 0; c < kd[8]; ++c) {
      const uint8_t* cd = kb + 16 + c * kComponentDescSize;
      k.comps.push_back(Component{cd[0], get_u16(cd + 1), get_u16(cd + 3), cd[5]});
    }
    k.saved.assign(k.length, 0);
    k.entry_value.assign(k.length, 0);
    fc->keys.push_back(std::move(k));
    at += static_cast<uint32_t>(descriptor_size(kd));
  }
  return fc;
}
}  // namespace

FileControl& file_of(Operand id, std::string_view text, KeyControl** key, bool key_required) {
  if (is_intermediate(id) || id == kOmitted) raise(text, 47);
  Area* area = nullptr;
  const uint8_t* d = rt().descriptor(id, &area);
  Operand file_id = id;
  Operand key_id = kOmitted;
  if (d[0] == kKey) {
    key_id = id;
    file_id = get_u16(d + 4);
    d = rt().descriptor(file_id, &area);
  } else if (key_required) {
    raise(text, 47);
  }
  if (d[0] != kFile) raise(text, 47);
  auto& slot = table().files[{area, static_cast<uint32_t>(d - area->desc.data())}];
  if (!slot) slot = parse_file(area, d, file_id);
  if (key) {
    *key = nullptr;
    if (key_id != kOmitted) {
      for (auto& k : slot->keys)
        if (k.id == key_id) *key = &k;
      if (!*key) raise(text, 47);
    }
  }
  return *slot;
}

// --- names ---------------------------------------------------------------------------------

namespace {
bool valid_dos_name(const std::string& name) {
  static const std::string bad = "\"*+,/:;<=>?[\\]| ";
  if (name.empty()) return false;
  const size_t dot = name.find('.');
  if (name.find('.', dot == std::string::npos ? name.size() : dot + 1) != std::string::npos) return false;
  const size_t base = dot == std::string::npos ? name.size() : dot;
  const size_t ext = dot == std::string::npos ? 0 : name.size() - dot - 1;
  if (base == 0 || base > 8 || ext > 3) return false;
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return bad.find(c) != std::string::npos || static_cast<unsigned char>(c) < 32; });
}
}  // namespace

std::string with_extension(const std::string& path, std::string_view ext) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const std::string stem =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
  return stem + "." + std::string(ext);
}

uint16_t build_file_name(FileControl& fc, std::string* out) {
  std::string name = get_text(fc.name_id);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const size_t slash = name.rfind('/');
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (last.find('.') == std::string::npos) {
    name += ".DAT";
    last += ".DAT";
  }
  if (!valid_dos_name(last)) return 45;
  std::string ext = last.substr(last.find('.') + 1);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool reserved = ext == "MEM" || ext == "M00" || ext == "LOG" || ext == "T00" ||
                        (ext.size() == 3 && (ext[0] == 'K' || ext[0] == 'I') &&
                         std::isdigit(static_cast<unsigned char>(ext[1])) && ext[2] >= '1' && ext[2] <= '9');
  if (reserved) return 66;
  *out = fs().full_path(name);
  return 0;
}

std::string key_file_name(const std::string& data_path, const KeyControl& k) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const char kind = k.is_index() ? 'I' : 'K';
  const std::string ext = {kind, digits[(k.number / 36) % 36], digits[k.number % 36]};
  return with_extension(data_path, ext);
}

}  // namespace tagset::files
