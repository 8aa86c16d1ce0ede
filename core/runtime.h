// Runtime: the state of one run of the program, and the resolution of operand ids.
// One Runtime is active at a time (rt()); the program entry and test fixtures make
// one and activate it with a RuntimeScope.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/area.h"
#include "core/hooks.h"
#include "core/options.h"
#include "core/operand.h"
#include "core/value.h"
#include "platform/platform.h"

namespace tagset {

class Program;

// The switch letters of the command line, in slot order.
inline constexpr std::string_view kSwitchLetters = "XVBELSMCF";

// The switches E (enhanced keyboard), L (Num Lock), F (fast screen), M and X are
// taken into their slots but change nothing on a terminal.
struct Settings {
  // The nine switch slots as given: part of the runtime's state, though no setting reads them again.
  std::array<std::string, 9> switches;   // slot values: "" absent, " " given without value
  std::chrono::minutes blank_delay{10};  // V: screen blanker delay, 0 = off
  bool sound = true;                     // B
  bool halt_pause = true;                // S
  bool stop_screen_suppressed = false;   // C
};

enum class Access : uint8_t { kRead, kWrite, kAny };

class Runtime {
 public:
  explicit Runtime(platform::Platform platform);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  platform::Platform& platform() { return platform_; }

  // --- options and settings -------------------------------------------------
  OptionsBlock options{};  // the built-in block until OPTIONS.CTL loads
  bool options_loaded = false;
  bool options_applied = false;  // the value rules point into this block (until the runtime goes)
  Settings settings;

  // --- errors ----------------------------------------------------------------
  uint16_t error = 0;          // the current error code (error_code)
  uint16_t last_dos_error = 0; // DOS error of the most recent failed DOS call
  uint16_t extended_error = 0; // its extended error (32 for a sharing violation)
  std::string custom_message;  // the text of error 999
  std::string fatal_advice;    // what to do about the next fatal error, shown after its report
  bool in_fatal_error = false;

  // --- machine and run state ------------------------------------------------------
  uint16_t dos_version = 0x031E;  // the DOS version reported: major in the high byte (3.30)
  std::string dump_directory;     // put in front of "TRELVON.DMP" ("" = the current folder)
  bool stop_screen_active = false;  // a Ctrl-Break now aborts (error 70) instead of stopping

  // --- program and procedures ------------------------------------------------------
  Program* program = nullptr;        // the procedure table and every procedure's areas
  Operand main_entry = kOmitted;     // table entry of the main (outermost) procedure
  Operand current_entry = kOmitted;  // table entry of the running procedure

  // --- areas -------------------------------------------------------------------
  Area* global_area = nullptr;
  Area* local_area = nullptr;
  // Areas that a reference parameter's binding cell can name, by index.
  std::vector<Area*> bound_areas;
  // Saves the current areas and makes `area` current (module context); restore() undoes it.
  void push_context(Area* area);
  void pop_context();  // internal error 1006 when nothing was saved
  void unwind_contexts();
  size_t context_depth() const { return contexts_.size(); }
  void unwind_contexts_to(size_t depth);  // restores the areas saved at that depth

  // Finds the descriptor named by `id`; internal error 1011 when there is none.
  const uint8_t* descriptor(Operand id, Area** area = nullptr);
  // Resolves `id` to a value reference, checking the kind for reading or writing
  // (internal errors 1000, 1001, 1011). Intermediates are consumed.
  Ref resolve(Operand id, Access access);

  // --- intermediates -----------------------------------------------------------
  Operand push_long(int32_t v);
  Operand push_real(double v);
  Operand push_string(std::string_view v);  // cut to 255
  void push_flag(bool v);  // the flag stack is one of the evaluation stacks; no procedure here uses it
  int32_t pop_long();   // internal error 1002 when empty
  double pop_real();    // 1003
  std::string pop_string();  // 1004
  bool pop_flag();      // 1007
  size_t long_depth() const { return longs_.size(); }
  size_t real_depth() const { return reals_.size(); }
  size_t string_depth() const { return strings_.size(); }
  size_t flag_depth() const { return flags_.size(); }
  void clear_intermediates();
  // Drops the intermediates above the given depths (left behind by a returning call).
  void trim_intermediates(size_t longs, size_t reals, size_t strings, size_t flags);

  // --- hooks and layers ----------------------------------------------------------
  UiHooks ui;
  PrintHooks print;
  // Runs once, in reverse order of registration, when the program ends. A step
  // that ends the program itself (a fatal error while closing) does not keep the
  // remaining steps from running.
  void add_exit_step(std::function<void()> step);
  void run_exit_steps();
  bool exit_steps_done() const { return exit_steps_done_; }
  // The exit code a step asked for while the steps ran (-1: none).
  int exit_code_override() const { return exit_override_; }
  // Steps that give up what a station must not keep while it waits for a person (the
  // data files' header locks), run before the Program Halt window and the Program
  // Stop screen. `ending`: the program ends after the wait.
  void add_release_step(std::function<void(bool ending)> step);
  void release_before_waiting(bool ending);
  // Steps run each time the program is about to wait for a key: what is worth having
  // only while it works (the pages of the data files' views) goes back then.
  void add_key_wait_step(std::function<void()> step);
  void before_key_wait();

  // State of a layer above the core, made on first use and kept for the run.
  template <class T>
  T& layer() {
    // The runtime that last asked for a T, and its T: nearly every call comes from the
    // run's one runtime, and finding a type in the map costs more than most statements
    // that ask. A runtime's serial number is never used again, so a T kept for one that
    // is gone is never taken for another's.
    static uint64_t asked_by = 0;
    static T* kept = nullptr;
    if (asked_by == serial_) return *kept;
    auto& slot = layers_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    asked_by = serial_;
    kept = static_cast<T*>(slot.get());
    return *kept;
  }

 private:
  Ref scratch_long(int32_t v);
  Ref scratch_real(double v);
  Ref scratch_string(std::string v);

  platform::Platform platform_;
  std::vector<std::pair<Area*, Area*>> contexts_;
  std::vector<int32_t> longs_;
  std::vector<double> reals_;
  std::vector<std::string> strings_;
  std::vector<bool> flags_;
  // Consumed intermediates live here while the statement that took them runs.
  std::deque<std::array<uint8_t, 8>> scratch_numbers_;
  std::deque<std::string> scratch_strings_;
  std::vector<std::function<void()>> exit_steps_;
  std::vector<std::function<void(bool)>> release_steps_;
  std::vector<std::function<void()>> key_wait_steps_;
  size_t exit_steps_run_ = 0;
  bool exit_steps_done_ = false;
  int exit_override_ = -1;
  std::unordered_map<std::type_index, std::shared_ptr<void>> layers_;
  const uint64_t serial_;  // this runtime's number, from 1, unique for the process's life
};

// The active runtime.
Runtime& rt();
bool has_runtime();

class RuntimeScope {
 public:
  explicit RuntimeScope(Runtime& r);
  ~RuntimeScope();
  RuntimeScope(const RuntimeScope&) = delete;
  RuntimeScope& operator=(const RuntimeScope&) = delete;

 private:
  Runtime* previous_;
};

// --- shorthands for procedures: values by operand id ------------------------------
int32_t get_long(Operand id);
double get_real(Operand id);
std::string get_text(Operand id);
void put(Operand dst, int32_t v);
void put_real(Operand dst, double v);
void put(Operand dst, std::string_view text);
inline void put(Operand dst, const char* text) { put(dst, std::string_view(text)); }
void let(Operand dst, Operand src);  // assign
void clear(Operand id, int mode = 0);
bool truth(Operand id);
int compare(Operand a, Operand b);

}  // namespace tagset
