#include "files/data_format.h"
#include "files/internal.h"
#include "files/lock_wait.h"
#include "fixture.h"
#include "platform/mem_terminal.h"
#include "tree_check.h"

namespace tagset::files::testing {
namespace {

uint8_t status_of(const std::vector<uint8_t>& names_dat, uint32_t record) {
  return names_dat[461 + (record - 1) * 143];
}

class SharingTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    a = &shared_station();
    b = &shared_station();
    a->add_name("FIRST");
    a->add_name("SECOND");
  }
  Station* a = nullptr;
  Station* b = nullptr;
};

TEST_F(SharingTest, AHeldRecordCanBeReadButNotChangedByOthers) {
  ASSERT_EQ(a->run([&] { HOLD(a->names.file); }), kErrNone);
  ASSERT_EQ(a->run([&] { GET(a->names.file, a->n(1)); }), kErrNone);
  EXPECT_EQ(status_of(bytes("NAMES.DAT"), 1) & kStatusHeld, kStatusHeld);

  ASSERT_EQ(b->run([&] { GET(b->names.file, b->n(1)); }), kErrNone);  // without HOLD: read as usual
  EXPECT_EQ(b->text(b->names.name), "FIRST");
  b->set(b->names.city, "ELSEWHERE");
  EXPECT_EQ(b->run([&] { PUT(b->names.file); }), kErrRecordNotAvailable);
  EXPECT_EQ(b->run([&] { DELETE(b->names.file); }), kErrRecordNotAvailable);
  EXPECT_EQ(b->run([&] { RELEASE(b->names.file); }), kErrNone);  // not B's hold: the mark stays
  EXPECT_EQ(status_of(bytes("NAMES.DAT"), 1) & kStatusHeld, kStatusHeld);

  // B's HOLD and GET waits, and gives up after its limit of one second.
  const uint64_t before = b->manual.monotonic_ms();
  EXPECT_EQ(b->run([&] { HOLD(b->names.file, b->n(1)); }), kErrNone);
  EXPECT_EQ(b->run([&] { GET(b->names.file, b->n(1)); }), kErrRecordAlreadyHeld);
  EXPECT_GE(b->manual.monotonic_ms() - before, 1000u);
  EXPECT_LT(b->manual.monotonic_ms() - before, 1200u);

  // A's PUT releases the hold; then B's PUT goes through.
  a->set(a->names.city, "HERE");
  ASSERT_EQ(a->run([&] { PUT(a->names.file); }), kErrNone);
  EXPECT_EQ(status_of(bytes("NAMES.DAT"), 1) & kStatusHeld, 0);
  ASSERT_EQ(b->run([&] { GET(b->names.file, b->n(1)); }), kErrNone);
  EXPECT_EQ(b->text(b->names.city), "HERE");
  b->set(b->names.city, "THERE");
  EXPECT_EQ(b->run([&] { PUT(b->names.file); }), kErrNone);
}

// A transaction shuts out the other writers until it commits, not the readers: they
// read the file as it stood before it, then what it committed.
TEST_F(SharingTest, ATransactionKeepsOutWritersButNotReaders) {
  ASSERT_EQ(a->run([&] { START_TRANSACTION(a->names.file); }), kErrNone);
  a->set(a->names.name, "THIRD");
  ASSERT_EQ(a->run([&] { ADD(a->names.file); }), kErrNone);

  auto names_in_order = [](Station& s) {
    std::vector<std::string> out;
    EXPECT_EQ(s.run([&] { SET(s.names.name_key); }), kErrNone);
    while (s.run([&] { NEXT(s.names.file); }) == kErrNone) out.push_back(s.text(s.names.name));
    return out;
  };
  EXPECT_EQ(names_in_order(*b), (std::vector<std::string>{"FIRST", "SECOND"}));
  ASSERT_EQ(b->run([&] { GET(b->names.file, b->n(2)); }), kErrNone);
  EXPECT_EQ(b->text(b->names.name), "SECOND");

  // B's ADD waits for A's writers' lock, here for a second, then gives up.
  ASSERT_EQ(b->run([&] { set_lock_deadline_ms(1000); }), kErrNone);
  b->set(b->names.name, "FOURTH");
  const uint64_t before = b->manual.monotonic_ms();
  const std::string halt = b->fatal([&] { ADD(b->names.file); });
  EXPECT_NE(halt.find("NAMES.DAT"), std::string::npos) << halt;
  EXPECT_GE(b->manual.monotonic_ms() - before, 1000u);
  EXPECT_LT(b->manual.monotonic_ms() - before, 1100u);

  b->abandoned = true;  // the fatal error ended B
  ASSERT_EQ(a->run([&] { COMMIT(a->names.file); }), kErrNone);
  EXPECT_EQ(names_in_order(shared_station()), (std::vector<std::string>{"FIRST", "SECOND", "THIRD"}));
}

// A wait for a held record reads no keys, yet a Ctrl-C typed meanwhile must be seen:
// the wait lets the terminal take in its input at each pass.
TEST_F(SharingTest, CtrlCTypedWhileWaitingForAHeldRecordBringsUpTheStopScreen) {
  ASSERT_EQ(a->run([&] { HOLD(a->names.file); }), kErrNone);
  ASSERT_EQ(a->run([&] { GET(a->names.file, a->n(1)); }), kErrNone);

  platform::MemTerminal term(&b->manual);
  term.push_idle(300);
  term.push_break();
  b->rt().platform().terminal = &term;
  std::vector<std::string> stops;
  // Enter on the stop screen; meanwhile A lets the record go, so the wait ends.
  b->rt().ui.program_stop = [&](std::string_view m) {
    stops.emplace_back(m);
    a->run([&] { RELEASE(a->names.file); });
  };
  EXPECT_EQ(b->run([&] { HOLD(b->names.file, b->n(5)); }), kErrNone);  // a limit, so that a lost break cannot hang
  EXPECT_EQ(b->run([&] { GET(b->names.file, b->n(1)); }), kErrNone);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0], "Ctrl-Break");
  b->rt().platform().terminal = nullptr;
}

TEST_F(SharingTest, AHoldLeftByAStoppedStationIsClearedAfterTheStaleTimeOut) {
  ASSERT_EQ(a->run([&] { HOLD(a->names.file); }), kErrNone);
  ASSERT_EQ(a->run([&] { GET(a->names.file, a->n(2)); }), kErrNone);
  a->abandoned = true;  // A stops answering with its hold in place

  ASSERT_EQ(b->run([&] { STALE_TIMEOUT(b->n(3)); }), kErrNone);
  const uint64_t before = b->manual.monotonic_ms();
  ASSERT_EQ(b->run([&] { HOLD(b->names.file); }), kErrNone);
  ASSERT_EQ(b->run([&] { GET(b->names.file, b->n(2)); }), kErrNone);
  EXPECT_GE(b->manual.monotonic_ms() - before, 3000u);
  EXPECT_EQ(b->text(b->names.name), "SECOND");
  // B holds it now, and its own RELEASE clears the mark.
  EXPECT_EQ(status_of(bytes("NAMES.DAT"), 2) & kStatusHeld, kStatusHeld);
  ASSERT_EQ(b->run([&] { RELEASE(b->names.file); }), kErrNone);
  EXPECT_EQ(status_of(bytes("NAMES.DAT"), 2) & kStatusHeld, 0);
}

TEST_F(SharingTest, PutMovesTheKeyFromWhereAnotherStationLeftIt) {
  ASSERT_EQ(a->run([&] { GET(a->names.file, a->n(1)); }), kErrNone);
  ASSERT_EQ(b->run([&] { GET(b->names.file, b->n(1)); }), kErrNone);
  b->set(b->names.name, "RENAMED BY B");
  ASSERT_EQ(b->run([&] { PUT(b->names.file); }), kErrNone);
  a->set(a->names.name, "RENAMED BY A");
  ASSERT_EQ(a->run([&] { PUT(a->names.file); }), kErrNone);
  const auto entries = check_tree("NAMES.K01");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key.substr(0, 12), "RENAMED BY A");
  EXPECT_EQ(entries[1].key.substr(0, 6), "SECOND");
}

TEST_F(SharingTest, PutOfANonKeyFieldLeavesTheKeyFileAlone) {
  const auto key = bytes("NAMES.K01");
  ASSERT_EQ(a->run([&] { GET(a->names.file, a->n(2)); }), kErrNone);
  a->set(a->names.zip, "12345");
  ASSERT_EQ(a->run([&] { PUT(a->names.file); }), kErrNone);
  EXPECT_EQ(bytes("NAMES.K01"), key);
  EXPECT_EQ(status_of(bytes("NAMES.DAT"), 2), kStatusAdded | kStatusRewritten);
}

TEST_F(SharingTest, WalksSeeChangesMadeByOtherStations) {
  ASSERT_EQ(a->run([&] { SET(a->names.name_key); }), kErrNone);
  ASSERT_EQ(a->run([&] { NEXT(a->names.file); }), kErrNone);
  EXPECT_EQ(a->text(a->names.name), "FIRST");
  b->add_name("FOURTH");  // between FIRST and SECOND
  ASSERT_EQ(b->run([&] { GET(b->names.file, b->n(2)); }), kErrNone);
  ASSERT_EQ(b->run([&] { DELETE(b->names.file); }), kErrNone);
  ASSERT_EQ(a->run([&] { NEXT(a->names.file); }), kErrNone);
  EXPECT_EQ(a->text(a->names.name), "FOURTH");
  EXPECT_EQ(a->run([&] { NEXT(a->names.file); }), kErrRecordNotAvailable);
}

// After another station's change a walk goes on from the entry it read last, in
// either direction, and a walk that ran off one end turns back on that end's entry.
TEST_F(SharingTest, WalksGoOnFromTheirEntryAfterOtherStationsChanges) {
  b->add_name("THIRD");  // FIRST, SECOND, THIRD
  auto step = [&](bool forward) {
    const uint16_t e = a->run([&] { forward ? NEXT(a->names.file) : PREVIOUS(a->names.file); });
    return e ? "error " + std::to_string(e) : a->text(a->names.name);
  };
  auto change = [&] { b->add_name("ZZ" + std::to_string(b->number(b->names.cat[0]))); };
  ASSERT_EQ(a->run([&] { SET(a->names.name_key); }), kErrNone);
  EXPECT_EQ(step(false), "THIRD");
  change();
  EXPECT_EQ(step(false), "SECOND");
  change();
  EXPECT_EQ(step(false), "FIRST");
  EXPECT_EQ(step(false), "error 33");
  change();
  EXPECT_EQ(step(true), "FIRST");  // off the front, NEXT reads the first entry again
  change();
  EXPECT_EQ(step(true), "SECOND");
  change();
  EXPECT_EQ(step(false), "FIRST");
  ASSERT_EQ(a->run([&] { SET(a->names.name_key); }), kErrNone);
  ASSERT_EQ(step(false), "ZZ0");
  EXPECT_EQ(step(true), "error 33");
  change();
  EXPECT_EQ(step(false), "ZZ0");  // off the end, PREVIOUS reads the last entry again
}

// What a station keeps of a file is brought up to date from the journal when others
// change it: after changes that split and join the key's nodes, change records in
// place and delete them, with checkpoints between some, its walks and reads give
// exactly what a station that opens the file afresh reads.
TEST_F(SharingTest, WhatAStationKeepsFollowsOtherStationsChangesThroughTheJournal) {
  // Every record in key order, then every record by number, with its city.
  auto everything = [](Station& s) {
    std::vector<std::string> out;
    EXPECT_EQ(s.run([&] { SET(s.names.name_key); }), kErrNone);
    while (s.run([&] { NEXT(s.names.file); }) == kErrNone) out.push_back(s.text(s.names.name) + "/" + s.text(s.names.city));
    for (int32_t n = 1; n <= 200; ++n)
      if (s.run([&] { GET(s.names.file, s.n(n)); }) == kErrNone)
        out.push_back("#" + std::to_string(n) + " " + s.text(s.names.name) + "/" + s.text(s.names.city));
    return out;
  };
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    everything(*a);  // what it keeps is fresh
    // Round 5: a checkpoint after every change (the journal's records since are gone).
    ASSERT_EQ(b->run([&] { rt().layer<FileTable>().checkpoint_every = round == 5 ? 1 : 1024; }), kErrNone);
    for (int i = 0; i < 20; ++i) b->add_name("R" + std::to_string(round) + "N" + std::to_string(i % 7) + "-" + std::to_string(i));
    ASSERT_EQ(b->run([&] { GET(b->names.file, b->n(round + 1)); }), kErrNone);
    b->set(b->names.city, "CITY" + std::to_string(round));
    ASSERT_EQ(b->run([&] { PUT(b->names.file); }), kErrNone);
    ASSERT_EQ(b->run([&] { GET(b->names.file, b->n(3 + 2 * round)); }), kErrNone);
    ASSERT_EQ(b->run([&] { DELETE(b->names.file); }), kErrNone);
    Station& fresh = station();
    ASSERT_EQ(fresh.run([&] { SHARE(fresh.names.file); }), kErrNone);
    EXPECT_EQ(everything(*a), everything(fresh));
  }
}

TEST_F(SharingTest, AHeaderMarkedLockedByALostStationIsFreedAfterTheStaleTimeOut) {
  {
    std::fstream f("NAMES.DAT", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(2);
    f.put(static_cast<char>(0xA1));  // locked by some station
  }
  Station& c = station();
  ASSERT_EQ(c.run([&] { STALE_TIMEOUT(c.n(2)); }), kErrNone);
  ASSERT_EQ(c.run([&] { SHARE(c.names.file); }), kErrNone);
  EXPECT_GE(c.manual.monotonic_ms(), 2000u);
  EXPECT_EQ(bytes("NAMES.DAT")[2], 0xA0);
  ASSERT_EQ(c.run([&] { GET(c.names.file, c.n(1)); }), kErrNone);
}

TEST_F(FilesTest, AMissingOrShortKeyFileMustBeRebuilt) {
  Station& s = shared_station();
  for (int i = 0; i < 30; ++i) s.add_name("P" + std::to_string(i));
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  for (bool truncate : {false, true}) {
    if (truncate)
      std::filesystem::resize_file("NAMES.K01", 300);
    else
      std::filesystem::remove("NAMES.K01");
    Station& t = station();
    EXPECT_EQ(t.run([&] { SHARE(t.names.file); }), kErrRebuildKeys);
    EXPECT_EQ(t.run([&] { CLOSE(t.names.file); }), kErrFileNotOpen);
    EXPECT_EQ(t.run([&] { BUILD(t.names.file); }), kErrNone);
    EXPECT_EQ(t.run([&] { CLOSE(t.names.file); }), kErrNone);
    EXPECT_EQ(t.run([&] { SHARE(t.names.file); }), kErrNone);
    EXPECT_EQ(check_tree("NAMES.K01").size(), 30u);
    EXPECT_EQ(t.run([&] { CLOSE(t.names.file); }), kErrNone);
  }
}

TEST_F(FilesTest, ShareBesideAStationThatHasTheFileAloneOpensReadOnly) {
  Station& s = station();
  ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);  // CREATE leaves the file open alone
  s.add_name("ALONE");
  Station& t = station();
  EXPECT_EQ(t.run([&] { SHARE(t.names.file); }), kErrFileOpenedReadOnly);
  ASSERT_EQ(t.run([&] { GET(t.names.file, t.n(1)); }), kErrNone);  // reading works
  EXPECT_EQ(t.text(t.names.name), "ALONE");
  const std::string halt = t.fatal([&] { ADD(t.names.file); });
  EXPECT_NE(halt.find("ERROR CODE:5 "), std::string::npos) << halt;
  EXPECT_NE(halt.find("NAMES.DAT"), std::string::npos) << halt;

  // A station that shares the file keeps BUILD and CREATE of another station out.
  ASSERT_EQ(s.run([&] { CLOSE(s.names.file); }), kErrNone);
  Station& u = station();
  ASSERT_EQ(u.run([&] { SHARE(u.names.file); }), kErrNone);
  Station& v = station();
  EXPECT_NE(v.fatal([&] { BUILD(v.names.file); }).find("ERROR CODE:5 "), std::string::npos);
  const size_t size = file_size("NAMES.DAT");
  EXPECT_EQ(v.run([&] { CREATE(v.names.file); }), kErrAccessDenied);
  EXPECT_EQ(file_size("NAMES.DAT"), size);  // nothing truncated
  EXPECT_NE(u.fatal([&] { BUILD(u.names.file); }).find("ERROR IN BUILD\r\nERROR CODE:63 "), std::string::npos);
}

}  // namespace
}  // namespace tagset::files::testing
