// Small files with bytes changed at random (fixed seed): every walk, read and
// change ends normally or in a fatal error, never in a crash, a hang or a walk
// that returns more records than the file holds.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "files/data_format.h"
#include "files/key_format.h"
#include "fixture.h"
#include "tests/deadline.h"

namespace tagset::files::testing {
namespace {

constexpr int kNames = 40;

// Everything a station does with NAMES; false when a walk misreads.
bool exercise(Station& st) {
  RuntimeScope scope(st.rt());
  try {
    STALE_TIMEOUT(st.n(0));
    SHARE(st.names.file);
    if (error_code() != kErrNone && error_code() != kErrFileOpenedReadOnly) return true;
    for (Operand order : {st.names.name_key, st.names.file}) {
      std::set<uint32_t> seen;
      SET(order);
      for (int i = 0; i <= 2 * kNames + 2; ++i) {
        NEXT(st.names.file);
        if (error_code()) break;
        if (!seen.insert(static_cast<uint32_t>(POINTER(st.names.file))).second) return false;  // a loop
      }
      if (seen.size() > kNames + 2u) return false;
      SET(order);
      for (int i = 0; i <= 2 * kNames + 2 && error_code() == kErrNone; ++i) PREVIOUS(st.names.file);
    }
    for (int n = 0; n <= kNames + 1; n += 7) GET(st.names.name_key, st.n(n));
    GET(st.names.file, st.n(3));
    if (error_code() == kErrNone) {
      std::memcpy(st.at(st.names.name), "CHANGED NAME", 12);
      PUT(st.names.file);
      DELETE(st.names.file);
    }
    st.set(st.names.name, "NEW NAME");
    ADD(st.names.file);
    CLOSE(st.names.file);
  } catch (const ProgramEnd&) {
    // A fatal error is a sound end for a damaged file.
  }
  return true;
}

TEST_F(FilesTest, DamagedBytesNeverCrashHangOrMisread) {
  {
    Station& s = shared_station();
    for (int i = 0; i < kNames; ++i) s.add_name("NAME" + std::to_string(100 + i * 7 % kNames));
    for (int r : {5, 17}) {
      ASSERT_EQ(s.run([&] { GET(s.names.file, s.n(r)); }), kErrNone);
      ASSERT_EQ(s.run([&] { DELETE(s.names.file); }), kErrNone);
    }
    s.close_all();
  }
  const auto data = bytes("NAMES.DAT"), key = bytes("NAMES.K01");
  std::mt19937 rng(20261222);
  int crashes = 0;
  for (int round = 0; round < 300 && crashes < 5; ++round) {
    auto d = data, k = key;
    const bool in_key = rng() % 2;
    auto& v = in_key ? k : d;
    std::string what;
    if (rng() % 8 == 0) {
      v.resize(rng() % v.size());
      what = "cut to " + std::to_string(v.size());
    } else {
      for (unsigned n = 1 + rng() % 3; n > 0; --n) {
        // Mostly headers: the file header, or a node's head.
        size_t at = rng() % v.size();
        const unsigned where = rng() % 3;
        if (where == 0) at = rng() % (in_key ? kKeyHeaderSize : kHeaderSize);
        if (where == 1 && in_key) at = (rng() % (v.size() / kBlockSize)) * kBlockSize + rng() % (kNodeHead + 8);
        v[at] = static_cast<uint8_t>(rng() % 3 == 0 ? v[at] ^ (1u << (rng() % 8)) : rng());
        what += std::to_string(at) + " ";
      }
    }
    {
      std::ofstream("NAMES.DAT", std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
      std::ofstream("NAMES.K01", std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(k.data()), static_cast<std::streamsize>(k.size()));
    }
    fflush(nullptr);
    const pid_t pid = deadline::fork_child();
    if (pid == 0) {
      alarm(5);
      Station st(true);
      st.abandoned = true;
      _exit(exercise(st) ? 0 : 1);
    }
    int status = 0;
    deadline::wait_child(pid, &status);
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) ++crashes;
    EXPECT_TRUE(ok) << "round " << round << (in_key ? " key file " : " data file ") << what << "status " << status;
  }
}

}  // namespace
}  // namespace tagset::files::testing
