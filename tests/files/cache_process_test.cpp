// What a station keeps between statements never outlives a change by another
// station: a second process adds, renames, re-addresses, deletes and holds records
// between every two statements of a station that walks the name key, reads records
// by number and asks for the end, and each statement must see every change made
// before it.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <tuple>

#include "fixture.h"
#include "tree_check.h"

namespace tagset::files::testing {
namespace {

// What the other station is asked to do, and its answer.
enum Op : uint8_t { kNothing, kAdd, kRename, kReaddress, kDelete, kHold, kRelease, kQuit };
struct Request {
  Op op = kNothing;
  uint32_t record = 0;
  char name[31] = {};
  char address[31] = {};
};
struct Answer {
  uint16_t error = 0;
  uint32_t record = 0;
};

[[noreturn]] void other_station(int in, int out) {
  Station st(true);
  if (st.run([&] { SHARE(st.names.file); }) != kErrNone) _exit(1);
  Request r;
  while (read(in, &r, sizeof r) == sizeof r && r.op != kQuit) {
    Answer a;
    auto get = [&] { return st.run([&] { GET(st.names.file, st.n(static_cast<int32_t>(r.record))); }); };
    switch (r.op) {
      case kAdd:
        st.set_person(r.name, r.address);
        a.error = st.run([&] { ADD(st.names.file); });
        st.run([&] { a.record = static_cast<uint32_t>(POINTER(st.names.file)); });
        break;
      case kRename:
      case kReaddress:
        if ((a.error = get()) != 0) break;
        st.set(r.op == kRename ? st.names.name : st.names.address, r.op == kRename ? r.name : r.address);
        a.error = st.run([&] { PUT(st.names.file); });
        break;
      case kDelete:
        if ((a.error = get()) == 0) a.error = st.run([&] { DELETE(st.names.file); });
        break;
      case kHold:
        if ((a.error = st.run([&] { HOLD(st.names.file); })) == 0) a.error = get();
        break;
      case kRelease:
        a.error = st.run([&] { RELEASE(st.names.file); });
        break;
      default:
        break;
    }
    if (write(out, &a, sizeof a) != sizeof a) _exit(2);
  }
  _exit(0);
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct Person {
  std::string name, address;
};
// The file as the test knows it: records by number, and their order in the name key.
using Model = std::map<uint32_t, Person>;
using Place = std::tuple<std::string, uint32_t>;  // name as the key holds it, record

std::vector<Place> key_order(const Model& m) {
  std::vector<Place> out;
  for (const auto& [rec, p] : m) out.emplace_back(upper(p.name), rec);
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(FilesTest, NothingKeptOutlivesAnotherStationsChange) {
  Station& a = shared_station();
  Model model;
  std::mt19937 rng(5);
  auto random_name = [&] { return std::string(1, static_cast<char>('A' + rng() % 6)) + std::to_string(rng() % 40); };
  for (uint32_t rec = 1; rec <= 60; ++rec) {
    model[rec] = {random_name(), "Street " + std::to_string(rec)};
    a.set_person(model[rec].name, model[rec].address);
    ASSERT_EQ(a.run([&] { ADD(a.names.file); }), kErrNone);
  }

  int to_other[2], from_other[2];
  ASSERT_EQ(pipe(to_other), 0);
  ASSERT_EQ(pipe(from_other), 0);
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) other_station(to_other[0], from_other[1]);
  // Every answer within a deadline: a stuck station fails the test instead of hanging it.
  auto ask = [&](const Request& r) {
    Answer ans{9999, 0};
    if (write(to_other[1], &r, sizeof r) != sizeof r) return ans;
    pollfd p{from_other[0], POLLIN, 0};
    if (poll(&p, 1, 10000) == 1 && read(from_other[0], &ans, sizeof ans) == sizeof ans) return ans;
    kill(pid, SIGKILL);
    ADD_FAILURE() << "the other station did not answer";
    return Answer{9999, 0};
  };

  // The other station's change, aimed at what this station reads next most of the time.
  uint32_t held = 0;
  std::optional<Place> last;  // what the walk read last
  auto change = [&](int step) {
    const std::vector<Place> order = key_order(model);
    auto after = last ? std::upper_bound(order.begin(), order.end(), *last) : order.begin();
    const uint32_t target = after != order.end() && rng() % 4 != 0 ? std::get<1>(*after)
                                                                   : std::next(model.begin(), rng() % model.size())->first;
    Request r;
    const std::string name = random_name(), address = "Moved " + std::to_string(step);
    std::strncpy(r.name, name.c_str(), 30);
    std::strncpy(r.address, address.c_str(), 30);
    r.record = target;
    const unsigned pick = rng() % 8;
    r.op = held         ? kRelease
           : pick == 0  ? kNothing
           : pick == 1  ? kAdd
           : pick < 4   ? kRename
           : pick < 6   ? kReaddress
           : pick == 6  ? kDelete
                        : kHold;
    if (r.op == kDelete && model.size() < 20) r.op = kAdd;
    const Answer ans = ask(r);
    ASSERT_EQ(ans.error, 0) << "op " << int{r.op} << " on record " << target;
    switch (r.op) {
      case kAdd:
        model[ans.record] = {name, address};
        break;
      case kRename:
        model[target].name = name;
        break;
      case kReaddress:
        model[target].address = address;
        break;
      case kDelete:
        model.erase(target);
        break;
      case kHold:
        held = target;
        break;
      case kRelease:
        held = 0;
        break;
      default:
        break;
    }
  };

  ASSERT_EQ(a.run([&] { SET(a.names.name_key); }), kErrNone);
  bool at_end = false;
  for (int step = 0; step < 600 && !HasFatalFailure() && !HasFailure(); ++step) {
    change(step);
    if (HasFatalFailure()) break;
    const unsigned what = step % 7;
    if (what == 3) {  // EOF: the last read was the key's last entry
      EXPECT_EQ(a.run([&] { EXPECT_EQ(IS_EOF(a.names.file), at_end || model.empty()) << "step " << step; }), kErrNone);
    } else if (what == 5) {  // a record by number, as it is now
      const uint32_t rec = 1 + rng() % (model.rbegin()->first + 2);
      const uint16_t e = a.run([&] { GET(a.names.file, a.n(static_cast<int32_t>(rec))); });
      if (!model.count(rec)) {
        EXPECT_EQ(e, kErrRecordNotFound) << "record " << rec << " is gone, step " << step;
      } else {
        ASSERT_EQ(e, kErrNone) << "record " << rec << ", step " << step;
        EXPECT_EQ(a.text(a.names.name), model[rec].name) << "record " << rec << ", step " << step;
        EXPECT_EQ(a.text(a.names.address), model[rec].address) << "record " << rec << ", step " << step;
      }
    } else if (what == 6 && held) {  // a HOLD sees the other station's hold mark at once
      ASSERT_EQ(a.run([&] { HOLD(a.names.file, a.n(1)); }), kErrNone);
      EXPECT_EQ(a.run([&] { GET(a.names.file, a.n(static_cast<int32_t>(held))); }), kErrRecordAlreadyHeld) << "step " << step;
    } else {  // NEXT or PREVIOUS: the neighbour of the entry read last, in the key as it is now
      const bool forward = what != 1;
      const std::vector<Place> order = key_order(model);
      auto found = order.end();
      if (forward) {
        found = last ? std::upper_bound(order.begin(), order.end(), *last) : order.begin();
      } else {
        auto below = last ? std::lower_bound(order.begin(), order.end(), *last) : order.end();
        if (below != order.begin()) found = std::prev(below);
      }
      const uint16_t e = a.run([&] { forward ? NEXT(a.names.file) : PREVIOUS(a.names.file); });
      if (found == order.end()) {
        EXPECT_EQ(e, kErrRecordNotAvailable) << "step " << step;
        ASSERT_EQ(a.run([&] { SET(a.names.name_key); }), kErrNone);  // round again
        last.reset();
        at_end = false;
        continue;
      }
      ASSERT_EQ(e, kErrNone) << (forward ? "NEXT" : "PREVIOUS") << ", step " << step;
      const uint32_t rec = std::get<1>(*found);
      uint32_t got = 0;
      a.run([&] { got = static_cast<uint32_t>(POINTER(a.names.file)); });
      EXPECT_EQ(got, rec) << (forward ? "NEXT" : "PREVIOUS") << ", step " << step;
      EXPECT_EQ(a.text(a.names.name), model[rec].name) << "step " << step;
      EXPECT_EQ(a.text(a.names.address), model[rec].address) << "step " << step;
      last = *found;
      at_end = forward && std::next(found) == order.end();
    }
  }
  Request quit;
  quit.op = kQuit;
  if (write(to_other[1], &quit, sizeof quit) != sizeof quit) ADD_FAILURE();
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;
    if (i == 99) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    usleep(20000);
  }
  for (int fd : {to_other[0], to_other[1], from_other[0], from_other[1]}) close(fd);
}

// A station keeps what it kept through its own changes, taking their bytes: two
// stations take turns changing the same shared file (adds that split nodes, renames
// that move entries, new addresses, deletes), and after every change each reads the
// records and walks the key as the file now has them, and the key file on the disk
// holds the same entries.
TEST_F(FilesTest, WhatAStationKeepsFollowsItsOwnChangesAndTheOthers) {
  Station& a = shared_station();
  Station& b = shared_station();
  Model model;
  std::mt19937 rng(11);
  auto random_name = [&] { return std::string(1, static_cast<char>('A' + rng() % 6)) + std::to_string(rng() % 90); };
  auto walk = [&](Station& st, const char* who, int step) {
    std::vector<Place> seen;
    ASSERT_EQ(st.run([&] { SET(st.names.name_key); }), 0);
    for (uint16_t e = 0; (e = st.run([&] { NEXT(st.names.file); })) != 33;) {
      ASSERT_EQ(e, 0) << who << ", step " << step;
      uint32_t rec = 0;
      st.run([&] { rec = static_cast<uint32_t>(POINTER(st.names.file)); });
      seen.emplace_back(upper(st.text(st.names.name)), rec);
      ASSERT_TRUE(model.count(rec)) << who << " read record " << rec << ", step " << step;
      EXPECT_EQ(st.text(st.names.address), model[rec].address) << who << ", record " << rec << ", step " << step;
    }
    EXPECT_EQ(seen, key_order(model)) << who << ", step " << step;
  };
  for (int step = 0; step < 300 && !HasFailure(); ++step) {
    Station& st = step % 3 == 2 ? b : a;
    const unsigned pick = rng() % 6;
    const std::string name = random_name(), address = "Street " + std::to_string(step);
    if (pick < 3 || model.size() < 10) {
      st.set_person(name, address);
      ASSERT_EQ(st.run([&] { ADD(st.names.file); }), 0) << "step " << step;
      uint32_t rec = 0;
      st.run([&] { rec = static_cast<uint32_t>(POINTER(st.names.file)); });
      model[rec] = {name, address};
    } else {
      const uint32_t rec = std::next(model.begin(), rng() % model.size())->first;
      ASSERT_EQ(st.run([&] { GET(st.names.file, st.n(static_cast<int32_t>(rec))); }), 0) << "step " << step;
      if (pick == 5) {
        ASSERT_EQ(st.run([&] { DELETE(st.names.file); }), 0) << "step " << step;
        model.erase(rec);
      } else {
        Person& p = model[rec];
        (pick == 3 ? p.name : p.address) = pick == 3 ? name : address;
        st.set(pick == 3 ? st.names.name : st.names.address, pick == 3 ? name : address);
        ASSERT_EQ(st.run([&] { PUT(st.names.file); }), 0) << "step " << step;
      }
    }
    const uint32_t probe = std::next(model.begin(), rng() % model.size())->first;
    for (Station* reader : {&a, &b}) {
      ASSERT_EQ(reader->run([&] { GET(reader->names.file, reader->n(static_cast<int32_t>(probe))); }), 0);
      EXPECT_EQ(reader->text(reader->names.name), model[probe].name) << "record " << probe << ", step " << step;
    }
    if (step % 10 == 9) {
      walk(a, "the first station", step);
      walk(b, "the second station", step);
      std::vector<Place> on_disk;
      for (const TreeEntry& e : check_tree("NAMES.K01"))
        on_disk.emplace_back(e.key.substr(0, e.key.find_last_not_of(std::string(" \0", 2)) + 1), e.record);
      std::sort(on_disk.begin(), on_disk.end());
      EXPECT_EQ(on_disk, key_order(model)) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace tagset::files::testing
