// Test fixture for the files layer: a temporary folder, and "stations" each with
// its own runtime, global area and the application's three files declared in it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/area_builder.h"
#include "platform/bytes.h"
#include "core/errors.h"
#include "core/program_end.h"
#include "core/runtime.h"
#include "schema/app_files.h"
#include "files/statements.h"
#include "platform/clock.h"
#include "platform/posix_files.h"

namespace tagset::files::testing {

// One station: a runtime with its own areas and control records.
struct Station {
  platform::ManualClock manual;
  platform::SystemClock system;
  platform::PosixFileSystem posix;
  Area global{"GLOBAL", true, {}, {}};
  std::unique_ptr<Runtime> runtime;
  schema::NamesFile names{};
  schema::ReturnsFile ret{};
  schema::CategoryFile cat{};
  Operand arg = 0;   // a long variable for numeric arguments
  std::string halt;  // what the fatal errors showed (since fatal() began): the report, then any advice

  // `files`: the file system (the POSIX one in the current folder when none is given).
  explicit Station(bool real_clock = false, platform::FileSystem* files = nullptr) {
    AreaBuilder b(global);
    names = schema::declare_names_file(b);
    ret = schema::declare_returns_file(b);
    cat = schema::declare_category_file(b);
    arg = b.long_var();
    platform::Platform p;
    p.clock = real_clock ? static_cast<platform::Clock*>(&system) : &manual;
    p.files = files ? files : &posix;
    runtime = std::make_unique<Runtime>(p);
    runtime->global_area = &global;
    runtime->ui.halt_message = [this](std::string_view t) { halt += std::string(t); };
  }

  ~Station() {
    if (abandoned) return;
    RuntimeScope s(*runtime);
    try {
      runtime->run_exit_steps();
    } catch (const ProgramEnd&) {
    }
  }
  bool abandoned = false;  // a station that stopped without closing its files

  Runtime& rt() { return *runtime; }
  uint8_t* at(Operand field) {
    RuntimeScope s(*runtime);
    return runtime->resolve(field, Access::kWrite).data;
  }
  void set(Operand field, std::string_view text) {
    RuntimeScope s(*runtime);
    Ref r = runtime->resolve(field, Access::kWrite);
    std::memset(r.data, ' ', r.size);
    std::memcpy(r.data, text.data(), std::min<size_t>(text.size(), r.size));
  }
  void set(Operand field, int16_t v) { put_u16(at(field), static_cast<uint16_t>(v)); }
  std::string text(Operand field) {
    RuntimeScope s(*runtime);
    Ref r = runtime->resolve(field, Access::kRead);
    std::string t(reinterpret_cast<char*>(r.data), r.size);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  int16_t number(Operand field) { return get_i16(at(field)); }
  // The operand id of `v` as a statement argument.
  Operand n(int32_t v) {
    put_u32(global.at(get_off24(global.descriptor(arg - kGlobalBase) + 1)), static_cast<uint32_t>(v));
    return arg;
  }

  // Runs a statement as this station; returns error_code() afterwards.
  uint16_t run(const std::function<void()>& statement) {
    RuntimeScope s(*runtime);
    statement();
    return runtime->error;
  }
  // Runs a statement that must end in a fatal error; returns the halt text.
  std::string fatal(const std::function<void()>& statement) {
    RuntimeScope s(*runtime);
    halt.clear();
    runtime->in_fatal_error = false;
    try {
      statement();
    } catch (const ProgramEnd& e) {
      EXPECT_EQ(e.exit_code, 255);
      return halt;
    }
    ADD_FAILURE() << "no fatal error";
    return "";
  }

  // Closes the three files (seeding done, the files are left to other processes).
  void close_all() {
    for (Operand f : {names.file, ret.file, cat.file}) ASSERT_EQ(run([&] { CLOSE(f); }), kErrNone);
  }

  // A person of that name and address in the NAMES record buffer, the rest blank or 0.
  void set_person(const std::string& name, const std::string& address = "") {
    set(names.record, "");
    std::memset(at(names.phone), 0, 6);
    for (Operand c : names.cat) set(c, int16_t{0});
    set(names.name, name);
    set(names.address, address);
  }

  void add_name(const std::string& name, int16_t cat1 = 0) {
    set_person(name);
    set(names.cat[0], cat1);
    ASSERT_EQ(run([&] { ADD(names.file); }), kErrNone) << name;
  }
  // The names of NAMES in name order, walked through its key (the file open).
  std::vector<std::string> names_in_order() {
    std::vector<std::string> out;
    EXPECT_EQ(run([&] { SET(names.name_key); }), kErrNone);
    while (run([&] { NEXT(names.file); }) == kErrNone) out.push_back(text(names.name));
    return out;
  }
  void add_category(int16_t no, const std::string& name, uint16_t expect = 0) {
    set(cat.cat_no, no);
    set(cat.category, name);
    ASSERT_EQ(run([&] { ADD(cat.file); }), expect) << name;
  }
};

// A folder as a user leaves it: NAMES made, `count` names in it ("NAME <first + i>"),
// the file closed (its journal emptied).
inline void seed_names(platform::FileSystem* files, int count, int first = 10) {
  Station s(false, files);
  ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  for (int i = 0; i < count; ++i) s.add_name("NAME " + std::to_string(first + i));
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tagset_files_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    stations_.clear();
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  Station& station(bool real_clock = false) {
    stations_.push_back(std::make_unique<Station>(real_clock));
    return *stations_.back();
  }
  // A station with the three files created and shared.
  Station& shared_station(bool real_clock = false) {
    Station& s = station(real_clock);
    for (Operand f : {s.names.file, s.ret.file, s.cat.file}) {
      if (s.run([&] { SHARE(f); }) == 2) {
        EXPECT_EQ(s.run([&] { CREATE(f); }), kErrNone);
        EXPECT_EQ(s.run([&] { CLOSE(f); }), kErrNone);
        EXPECT_EQ(s.run([&] { SHARE(f); }), kErrNone);
      }
    }
    return s;
  }
  static std::vector<uint8_t> bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static size_t file_size(const std::string& path) { return std::filesystem::file_size(path); }

  std::string dir_;
  std::filesystem::path old_;
  std::vector<std::unique_ptr<Station>> stations_;
};

}  // namespace tagset::files::testing
