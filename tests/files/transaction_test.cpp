// Transactions: several statements as one change, in the files whole or not at all.
#include <random>

#include "files/change.h"
#include "platform/mem_files.h"

#include "fixture.h"

namespace tagset::files::testing {
namespace {

using platform::MemFileSystem;

void make_names(MemFileSystem& fs, int seeded) {
  Station s(false, &fs);
  ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  for (int i = 0; i < seeded; ++i) s.add_name("SEED" + std::to_string(100 + i));
}

size_t live(const MemFileSystem& fs) {
  const std::string raw = fs.contents("NAMES.DAT");
  const auto* h = reinterpret_cast<const uint8_t*>(raw.data());
  return get_u32(h + 5) - get_u32(h + 9);
}

// The held writes of a change read back as the bytes written last, over what the
// file had; they are kept as ranges that neither overlap nor touch.
TEST(Transaction, HeldWritesReadBackAsWritten) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    PendingWrites p;
    std::vector<int> model(600, -1);  // -1: not written, the file's byte shows
    for (int w = 0; w < 12; ++w) {
      const size_t at = rng() % 500, n = 1 + rng() % 90;
      std::vector<uint8_t> bytes(n);
      for (auto& b : bytes) b = static_cast<uint8_t>(rng());
      p.write(at, bytes.data(), n);
      for (size_t i = 0; i < n; ++i) model[at + i] = bytes[i];
    }
    uint64_t previous_end = 0;
    for (const auto& [at, bytes] : p.ranges()) {
      EXPECT_TRUE(previous_end == 0 || at > previous_end);
      previous_end = at + bytes.size();
    }
    const size_t file = rng() % 600;  // the file's length; its bytes are 0xEE
    std::vector<uint8_t> buf(600, 0xEE);
    const size_t got = p.read(0, buf.data(), 600, file);
    size_t want = file;
    for (size_t i = 0; i < 600; ++i)
      if (model[i] >= 0) want = std::max(want, i + 1);
    ASSERT_EQ(got, want);
    for (size_t i = 0; i < got; ++i) {
      const int expect = model[i] >= 0 ? model[i] : i < file ? 0xEE : 0;
      ASSERT_EQ(buf[i], expect) << "round " << round << " byte " << i;
    }
  }
}

TEST(Transaction, CommitWritesEveryStatementAtOnceAndRollbackNothing) {
  MemFileSystem fs;
  make_names(fs, 10);
  Station s(false, &fs);
  ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
  const std::string data = fs.contents("NAMES.DAT"), key = fs.contents("NAMES.K01");
  const uint64_t syncs = fs.syncs;

  ASSERT_EQ(s.run([&] { START_TRANSACTION(s.names.file); }), kErrNone);
  EXPECT_EQ(s.run([&] { START_TRANSACTION(s.names.file); }), kErrLogoutAlreadyActive);
  for (int i = 0; i < 20; ++i) s.add_name("NEW" + std::to_string(i));
  ASSERT_EQ(s.run([&] { GET(s.names.name_key, s.n(1)); }), kErrNone);  // reads see the transaction
  EXPECT_EQ(s.text(s.names.name), "NEW0");
  ASSERT_EQ(s.run([&] { DELETE(s.names.file); }), kErrNone);
  EXPECT_EQ(fs.contents("NAMES.DAT"), data);  // nothing in the files yet
  EXPECT_EQ(fs.contents("NAMES.K01"), key);
  EXPECT_EQ(fs.syncs, syncs);
  ASSERT_EQ(s.run([&] { ROLLBACK(s.names.file); }), kErrNone);
  EXPECT_EQ(fs.contents("NAMES.DAT"), data);
  EXPECT_EQ(fs.contents("NAMES.K01"), key);
  ASSERT_EQ(s.run([&] { GET(s.names.name_key, s.n(1)); }), kErrNone);
  EXPECT_EQ(s.text(s.names.name), "SEED100");

  ASSERT_EQ(s.run([&] { START_TRANSACTION(s.names.file); }), kErrNone);
  for (int i = 0; i < 20; ++i) s.add_name("NEW" + std::to_string(i));
  ASSERT_EQ(s.run([&] { COMMIT(s.names.file); }), kErrNone);
  EXPECT_EQ(fs.syncs, syncs + 1);  // one sync for the whole transaction
  EXPECT_EQ(live(fs), 30u);
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  EXPECT_EQ(s.run([&] { START_TRANSACTION(s.names.file); }), kErrFileNotOpen);
}

// A transaction of 40 ADDs stopped at each write of its COMMIT and followed by a power
// cut: the next open finds all 40 or none.
TEST(Transaction, ACommitCutShortIsWholeOrAbsentAfterTheNextOpen) {
  MemFileSystem base;
  make_names(base, 5);
  base.kill();
  for (uint64_t k = 1;; ++k) {
    MemFileSystem fs(base);
    bool committed = false;
    {
      Station s(false, &fs);
      s.abandoned = true;
      try {
        RuntimeScope scope(s.rt());
        ASSERT_EQ(s.run([&] { SHARE(s.names.file); }), kErrNone);
        ASSERT_EQ(s.run([&] { START_TRANSACTION(s.names.file); }), kErrNone);
        for (int i = 0; i < 40; ++i) s.add_name("ROW" + std::to_string(i));
        fs.stop_after(k);
        committed = s.run([&] { COMMIT(s.names.file); }) == kErrNone;
      } catch (const ProgramEnd&) {
      }
    }
    if (committed && !fs.stopped()) break;  // every write of the commit has been a stop
    for (bool keep : {false, true}) {
      MemFileSystem after(fs);
      after.cut_power([keep](size_t) { return keep; });
      Station t(false, &after);
      ASSERT_EQ(t.run([&] { SHARE(t.names.file); }), kErrNone) << k;
      const size_t n = live(after);
      EXPECT_TRUE(n == 5 || n == 45) << "write " << k << ": " << n << " records";
      if (committed) {
        EXPECT_EQ(n, 45u) << "write " << k;
      }
      ASSERT_EQ(t.run([&] { CLOSE(t.names.file); }), kErrNone);
    }
  }
}

}  // namespace
}  // namespace tagset::files::testing
