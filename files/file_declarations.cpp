// Reading a FILE descriptor and its key descriptors into the control record the
// statements use, once per file per run.
#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "files/internal.h"

namespace tagset::files {

namespace {
std::string text_at(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

// Reads the FILE descriptor and its declaration blocks into a new control record.
std::unique_ptr<FileControl> parse_file(Area* area, const uint8_t* d, Operand id) {
  auto fc = std::make_unique<FileControl>();
  fc->area = area;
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
  if (group[0] != kGroup || garea != area) fatal_error("", kErrInvalidRecordDeclaration);
  fc->record_offset = get_off24(group + 1);

  const Operand first_key = get_u16(d + 8);
  const unsigned nkeys = d[10];
  uint32_t at = first_key == kOmitted ? 0 : static_cast<uint32_t>(rt().descriptor(first_key) - area->desc.data());
  for (unsigned i = 0; i < nkeys; ++i) {
    const uint8_t* kd = area->descriptor(at);
    if (kd[0] != kKey) fatal_error("", kErrInvalidRecordDeclaration);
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
  for (KeyControl& k : fc->keys) k.file = fc.get();
  return fc;
}
}  // namespace

FileControl& file_of(Operand id, std::string_view text, KeyControl** key, bool key_required) {
  if (is_intermediate(id) || id == kOmitted) raise(text, kErrInvalidRecordDeclaration);
  Area* area = nullptr;
  const uint8_t* d = rt().descriptor(id, &area);
  Operand file_id = id;
  Operand key_id = kOmitted;
  if (d[0] == kKey) {
    key_id = id;
    file_id = get_u16(d + 4);
    d = rt().descriptor(file_id, &area);
  } else if (key_required) {
    raise(text, kErrInvalidRecordDeclaration);
  }
  if (d[0] != kFile) raise(text, kErrInvalidRecordDeclaration);
  auto& slot = table().files[{area, static_cast<uint32_t>(d - area->desc.data())}];
  if (!slot) {
    slot = parse_file(area, d, file_id);
    slot->table = &table();
    slot->cache.station_writes = &table().writes;
  }
  if (key) {
    *key = nullptr;
    if (key_id != kOmitted) {
      for (auto& k : slot->keys)
        if (k.id == key_id) *key = &k;
      if (!*key) raise(text, kErrInvalidRecordDeclaration);
    }
  }
  return *slot;
}

}  // namespace tagset::files
