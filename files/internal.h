// The storage engine's internal operations, shared by the file statements:
// raising errors, file I/O, the data file's header and records, key values and
// the key trees. Nothing here is called by layers above files/.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_control.h"
#include "files/folder_lock.h"
#include "format/error_codes.h"
#include "platform/files.h"

namespace tagset::files {

platform::FileSystem& fs();
FileTable& table();

// --- errors -----------------------------------------------------------------------
// The fatal error path; the file's full name replaces `text` when `handle` is open.
[[noreturn]] void raise(std::string_view text, uint16_t code, platform::Handle handle = -1);
// A failed DOS call: raised with the DOS error and the file name.
[[noreturn]] void raise_dos(const std::string& path, platform::DosError e, platform::Handle handle);
// A fault of a file that no error code names: raised as error 999 with `message`.
[[noreturn]] void raise_message(const std::string& path, const std::string& message);

// --- the table of open files --------------------------------------------------------
enum class OpenKind : uint8_t { kFile, kKey, kIndex, kOther };
void register_open(platform::Handle h, OpenKind kind, const std::string& path, uint8_t flags = 0);
void unregister_open(platform::Handle h);
const std::string* open_file_name(platform::Handle h);
bool open_file_named(const std::string& path);
void note_header_lock(platform::Handle h, bool locked);

// --- I/O that raises DOS failures ---------------------------------------------------
// While a change is being made, its writes are held (files/change.h) and reads see them.
size_t read_raw(const std::string& path, platform::Handle h, uint64_t at, void* buf, size_t n);
void write_raw(const std::string& path, platform::Handle h, uint64_t at, const void* buf, size_t n);
uint64_t size_raw(const std::string& path, platform::Handle h);

// --- declarations -------------------------------------------------------------------
// The control record of a FILE (or of the FILE of a KEY, *key set); kErrInvalidRecordDeclaration with
// `text` when `id` names neither (or not a key when `key_required`).
FileControl& file_of(Operand id, std::string_view text, KeyControl** key = nullptr, bool key_required = false);

// --- names --------------------------------------------------------------------------
// Builds the data file's full name; kErrNone, kErrInvalidFilename or kErrInvalidFileExtension.
uint16_t build_file_name(FileControl& fc, std::string* out);
std::string key_file_name(const std::string& data_path, const KeyControl& k);
std::string with_extension(const std::string& path, std::string_view ext);  // ext without the dot

// --- the data file (data_file.cpp) -------------------------------------------------------
// The header lock (byte 0): taken shared by a statement that only reads, whole with
// the writers' lock (byte 1) before it by one that writes. A transaction holds the
// writers' lock from its start and the header lock only while it commits.
void lock_header(FileControl& fc);         // whole, the writers' lock first
void lock_header_shared(FileControl& fc);  // an exclusive one stays
void lock_writer(FileControl& fc);         // the writers' lock alone
void unlock_header(FileControl& fc);       // a transaction's writers' lock stays
void release_header_lock(FileControl& fc);  // both, even then
struct HeaderGuard {  // releases the header lock on every way out of a statement
  FileControl& fc;
  ~HeaderGuard() { unlock_header(fc); }
};
// `shared`: the header lock is taken shared (a statement that only reads).
DataHeader read_header(FileControl& fc, bool lock, bool keep, bool shared = false);
void refresh_header(FileControl& fc, bool keep, bool shared = false);
void write_header(FileControl& fc);
void stamp_change(FileControl& fc);
// Reads record n: true when it is live (then the buffer and saved key values are set).
// A record kept since the file last changed is taken from memory unless `fresh` (a
// hold mark, set without a change stamp, must be seen as it is in the file).
bool read_record(FileControl& fc, uint32_t n, bool fresh = false);
// Takes a record's prefix and data as read (record_length bytes): true when it is live.
bool take_record(FileControl& fc, const uint8_t* bytes);
// Reads and keeps the records that the walk will most likely want next.
void keep_records(FileControl& fc, const uint32_t* numbers, size_t count);
uint8_t read_status(FileControl& fc, uint32_t n);
uint32_t write_record(FileControl& fc, uint32_t n);
// Sets or clears the hold mark of record n under the header lock, from the status on
// disk, with this station's lock for it (kHoldLockAt).
void set_hold_mark(FileControl& fc, uint32_t n, bool held);
// Gives up this station's lock for record n (its mark cleared by a PUT or DELETE).
void drop_hold_lock(FileControl& fc, uint32_t n);
// True when no station holds the lock that goes with record n's hold mark.
bool holder_gone(FileControl& fc, uint32_t n);
void delete_record(FileControl& fc, uint32_t n);
void note_added(FileControl& fc, uint32_t n);
// Makes the data file and its key files; the data file appears under its name only
// whole (written under a temporary name, synced, renamed). `folder`: a handle on the
// folder's lock, synced so that the new names last.
void create_data_file(FileControl& fc, const std::string& path, std::string_view text, platform::Handle folder);
// True when a data file at `path` is there with at least its header (or is in use).
bool whole_data_file(const std::string& path);
// A file just made beside the data file at `data_path` (its journal, a key file, a
// file of BUILD's) takes the data file's group and permissions, or its folder's while
// there is no data file yet, so that every station that may change the data file
// may use it too.
void take_owner_of(platform::Handle h, const std::string& data_path);


// --- key values (key_value.cpp) ------------------------------------------------------------
std::vector<uint8_t> build_key_value(const KeyControl& k, const uint8_t* record);
// Builds key values into a caller's buffer (k.length bytes), with the run's case and
// collating tables looked up once, for loops over many records.
class KeyEncoder {
 public:
  KeyEncoder();
  explicit KeyEncoder(FileTable& t);
  void encode(const KeyControl& k, const uint8_t* record, uint8_t* out) const;

 private:
  const uint8_t* collation_;
  const std::array<uint8_t, 256>* upper_;
};
bool is_blank_key(const KeyControl& k, const uint8_t* value);
void save_key_values(FileControl& fc);

// --- key trees (key_tree.cpp) --------------------------------------------------------------
// Where a search of a key's tree ended.
enum class Found : uint8_t {
  kExact,     // at the entry sought (find_first, find_last, find_ordinal: at the entry there)
  kAbove,     // at the first entry above the value sought
  kPastLast,  // after the last entry: none is above the value, or the key has none
};
struct Search {
  Found result = Found::kPastLast;
  uint32_t pointer = 0, node = 0;
  unsigned index = 0;
};
// Makes an empty key file (with the owner of the data file at `data_path`) and syncs it.
void create_key_file(const std::string& path, const std::string& data_path, const KeyControl& k, std::string_view text);
void refresh_key(KeyControl& k);
void write_key_header(KeyControl& k);
void get_node(KeyControl& k, uint32_t n, Node& out);
void put_node(KeyControl& k, uint32_t n, const Node& node);
bool find_value(KeyControl& k, const std::vector<uint8_t>& value);
Search find_position(KeyControl& k, const std::vector<uint8_t>& value, uint32_t record);  // record 0: none
bool find_ordinal(KeyControl& k, uint32_t n, Search* out);
uint32_t ordinal_of_record(KeyControl& k, uint32_t record);
Search find_last(KeyControl& k);
Search find_first(KeyControl& k);
// Moves (node, index) one entry on; false at either end (the position stays).
bool step_next(KeyControl& k, uint32_t* node, unsigned* index);
bool step_previous(KeyControl& k, uint32_t* node, unsigned* index);
// The entry at (node, index): its record, and its value into *value.
uint32_t entry_at(KeyControl& k, uint32_t node, unsigned index, std::vector<uint8_t>* value);
void add_entry(KeyControl& k, uint32_t record, const std::vector<uint8_t>& value);
void delete_entry(KeyControl& k, uint32_t record, const std::vector<uint8_t>& value);
// Whether the key file's tree is whole (key_verify.cpp); reads straight from the file.
bool key_tree_sound(KeyControl& k);
// Builds the key's tree again from the records into its own open file (build.cpp).
void rebuild_key_in_place(FileControl& fc, KeyControl& k);

}  // namespace tagset::files
