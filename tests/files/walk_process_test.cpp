// A key-order walk in one process while another process adds, changes and deletes
// records between its steps: the walk moves strictly in key order and meets every
// record that stood untouched throughout.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>

#include "fixture.h"
#include "tests/deadline.h"

namespace tagset::files::testing {
namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string random_name(std::mt19937& rng) {
  return rng() % 3 == 0 ? "Same" : std::string(1, static_cast<char>('a' + rng() % 26)) + std::to_string(rng() % 90);
}

// The other station: on each request, one to three changes; answers with the
// records it touched.
void changer(int in, int out) {
  Station st(true);
  std::mt19937 rng(99);
  if (st.run([&] { SHARE(st.names.file); }) != kErrNone) _exit(1);
  char cmd = 0;
  while (read(in, &cmd, 1) == 1 && cmd == 'g') {
    std::vector<uint32_t> touched;
    for (unsigned n = 1 + rng() % 3; n > 0; --n) {
      const unsigned op = rng() % 3;
      if (op == 0) {
        st.set(st.names.record, "");
        st.set(st.names.name, random_name(rng));
        if (st.run([&] { ADD(st.names.file); }) != kErrNone) _exit(2);
      } else {
        RuntimeScope scope(st.rt());
        const uint32_t rec = 1 + rng() % 200;
        GET(st.names.file, st.n(static_cast<int32_t>(rec)));
        if (error_code() != kErrNone) continue;
        touched.push_back(rec);
        if (op == 1) {
          DELETE(st.names.file);
        } else {
          st.set(st.names.name, random_name(rng));
          PUT(st.names.file);
        }
        if (error_code() != kErrNone) _exit(3);
        continue;
      }
      RuntimeScope scope(st.rt());
      touched.push_back(static_cast<uint32_t>(POINTER(st.names.file)));
    }
    const uint32_t count = static_cast<uint32_t>(touched.size());
    if (write(out, &count, 4) != 4 || write(out, touched.data(), 4 * count) != static_cast<ssize_t>(4 * count))
      _exit(4);
  }
  _exit(0);
}

TEST_F(FilesTest, KeyWalksBesideAnotherStationsChangesStayInOrderAndMissNothing) {
  Station& a = shared_station(true);
  std::mt19937 rng(3);
  for (int i = 0; i < 150; ++i) a.add_name(random_name(rng));
  // NEXT, PREVIOUS, and SKIP back and forth between NEXTs (which need not meet every record).
  for (int mode : {0, 1, 2}) {
    const bool forward = mode != 1;
    int to_child[2], from_child[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(from_child), 0);
    fflush(nullptr);
    const pid_t pid = deadline::fork_child();
    if (pid == 0) changer(to_child[0], from_child[1]);
    // Records live at the start; those the other station touches drop out.
    std::set<uint32_t> untouched;
    {
      RuntimeScope scope(a.rt());
      SET(a.names.file);
      for (NEXT(a.names.file); error_code() == kErrNone; NEXT(a.names.file))
        untouched.insert(static_cast<uint32_t>(POINTER(a.names.file)));
    }
    std::vector<std::pair<std::string, uint32_t>> walk;
    ASSERT_EQ(a.run([&] { SET(a.names.name_key); }), kErrNone);
    for (int step = 0; step < 400; ++step) {
      if (mode == 2 && step % 2) {
        ASSERT_EQ(a.run([&] { SKIP(a.names.file, a.n(step % 4 == 1 ? 3 : -1)); }), kErrNone);
        ASSERT_EQ(write(to_child[1], "g", 1), 1);
        uint32_t count = 0;
        ASSERT_TRUE(deadline::read_exactly(from_child[0], &count, 4));
        std::vector<uint32_t> touched(count);
        ASSERT_TRUE(deadline::read_exactly(from_child[0], touched.data(), 4 * count));
        continue;
      }
      const uint16_t e = a.run([&] { forward ? NEXT(a.names.file) : PREVIOUS(a.names.file); });
      if (e != kErrNone) break;
      uint32_t rec = 0;
      {
        RuntimeScope scope(a.rt());
        rec = static_cast<uint32_t>(POINTER(a.names.file));
      }
      const std::pair<std::string, uint32_t> got{upper(a.text(a.names.name)), rec};
      if (!walk.empty()) {
        EXPECT_TRUE(mode == 2 ? got >= walk.back()
                    : forward ? got > walk.back()
                              : got < walk.back())
            << got.first << "/" << rec << " after " << walk.back().first << "/" << walk.back().second << " at step "
            << step;
      }
      walk.push_back(got);
      ASSERT_EQ(write(to_child[1], "g", 1), 1);
      uint32_t count = 0;
      ASSERT_TRUE(deadline::read_exactly(from_child[0], &count, 4));
      std::vector<uint32_t> touched(count);
      ASSERT_TRUE(deadline::read_exactly(from_child[0], touched.data(), 4 * count));
      for (uint32_t r : touched) untouched.erase(r);
    }
    ASSERT_EQ(write(to_child[1], "q", 1), 1);
    int status = 0;
    deadline::wait_child(pid, &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) close(fd);
    std::set<uint32_t> seen;
    for (const auto& w : walk) seen.insert(w.second);
    if (mode == 2) continue;
    for (uint32_t r : untouched) EXPECT_TRUE(seen.count(r)) << "record " << r << (forward ? " (NEXT)" : " (PREVIOUS)");
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace tagset::files::testing
