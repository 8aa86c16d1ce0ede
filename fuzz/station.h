// A station for the file harness and its seeds: a runtime on the manual clock and
// the given files, with the application's three files declared in its global area.
// Fatal errors end it quietly (ProgramEnd).
#pragma once
#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/area_builder.h"
#include "core/runtime.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "schema/app_files.h"

namespace tagset::fuzz {

// One station; put() and set_text() fill its fields, n() gives a numeric argument.
struct Station {
  platform::ManualClock clock;
  Area global{"GLOBAL", true, {}, {}};
  schema::NamesFile names{};
  schema::ReturnsFile ret{};
  schema::CategoryFile cat{};
  Operand arg = 0;
  Runtime runtime;
  RuntimeScope scope{runtime};

  explicit Station(platform::FileSystem* files) : runtime(platform::Platform{&clock, nullptr, files, nullptr}) {
    AreaBuilder b(global);
    names = schema::declare_names_file(b);
    ret = schema::declare_returns_file(b);
    cat = schema::declare_category_file(b);
    arg = b.long_var();
    runtime.global_area = &global;
    runtime.ui.halt_message = [](std::string_view) {};
  }
  Operand n(int32_t v) {
    put(arg, v);
    return arg;
  }
  void set_text(Operand field, std::string_view text) {
    Ref r = runtime.resolve(field, tagset::Access::kWrite);
    std::memset(r.data, ' ', r.size);
    std::memcpy(r.data, text.data(), std::min<size_t>(text.size(), r.size));
  }
};

}  // namespace tagset::fuzz
