#include "files/internal.h"
#include "fixture.h"

namespace tagset::files::testing {
namespace {

class PositionTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    s = &shared_station();
  }
  // Reads with NEXT or PREVIOUS until error 33; the names read, in order.
  std::vector<std::string> walk(bool forward) {
    std::vector<std::string> out;
    while (s->run([&] { forward ? NEXT(s->names.file) : PREVIOUS(s->names.file); }) == kErrNone)
      out.push_back(s->text(s->names.name));
    return out;
  }
  bool eof() {
    RuntimeScope scope(s->rt());
    return IS_EOF(s->names.file);
  }
  bool bof() {
    RuntimeScope scope(s->rt());
    return IS_BOF(s->names.file);
  }
  Station* s = nullptr;
};

TEST_F(PositionTest, EmptyFileHasNothingEitherWay) {
  for (bool by_key : {false, true}) {
    ASSERT_EQ(s->run([&] { SET(by_key ? s->names.name_key : s->names.file); }), kErrNone);
    EXPECT_EQ(s->run([&] { NEXT(s->names.file); }), kErrRecordNotAvailable);
    EXPECT_EQ(s->run([&] { PREVIOUS(s->names.file); }), kErrRecordNotAvailable);
    EXPECT_TRUE(eof());
    EXPECT_TRUE(bof());
  }
}

TEST_F(PositionTest, KeyOrderFromBothEndsWithDuplicatesByRecordNumber) {
  for (const char* n : {"MILLER", "ADAMS", "miller", "ZED", "BAKER"}) s->add_name(n);
  ASSERT_EQ(s->run([&] { SET(s->names.name_key); }), kErrNone);
  EXPECT_EQ(walk(true), (std::vector<std::string>{"ADAMS", "BAKER", "MILLER", "miller", "ZED"}));
  EXPECT_TRUE(eof());
  s->set(s->names.name, "KEEP");
  EXPECT_EQ(s->run([&] { NEXT(s->names.file); }), kErrRecordNotAvailable);
  EXPECT_EQ(s->text(s->names.name), "KEEP");  // the buffer is left alone
  ASSERT_EQ(s->run([&] { SET(s->names.name_key); }), kErrNone);
  EXPECT_EQ(walk(false), (std::vector<std::string>{"ZED", "miller", "MILLER", "BAKER", "ADAMS"}));
  EXPECT_TRUE(bof());

  // A loop that reads until EOF sees every record once.
  ASSERT_EQ(s->run([&] { SET(s->names.name_key); }), kErrNone);
  int read = 0;
  while (!eof() && s->run([&] { NEXT(s->names.file); }) == kErrNone) ++read;
  EXPECT_EQ(read, 5);
}

TEST_F(PositionTest, SetByValueBetweenAndOnEntries) {
  for (const char* n : {"ADAMS", "CLARK", "EVANS"}) s->add_name(n);
  struct Case {
    const char* value;
    const char* next;
    const char* previous;
  };
  for (const Case& c : {Case{"BROWN", "CLARK", "ADAMS"}, Case{"CLARK", "CLARK", "CLARK"}, Case{"AAA", "ADAMS", nullptr},
                        Case{"ZZZ", nullptr, "EVANS"}}) {
    for (bool forward : {true, false}) {
      s->set(s->names.name, c.value);
      ASSERT_EQ(s->run([&] { SET(s->names.name_key, s->names.name_key); }), kErrNone);
      const char* want = forward ? c.next : c.previous;
      const uint16_t e = s->run([&] { forward ? NEXT(s->names.file) : PREVIOUS(s->names.file); });
      if (want == nullptr) {
        EXPECT_EQ(e, kErrRecordNotAvailable) << c.value << forward;
      } else {
        EXPECT_EQ(e, kErrNone) << c.value << forward;
        EXPECT_EQ(s->text(s->names.name), want) << c.value << forward;
      }
    }
  }
}

TEST_F(PositionTest, RecordOrderSkipsDeletedRecords) {
  for (const char* n : {"R1", "R2", "R3", "R4", "R5"}) s->add_name(n);
  for (int r : {1, 3, 5}) {
    ASSERT_EQ(s->run([&] { GET(s->names.file, s->n(r)); }), kErrNone);
    ASSERT_EQ(s->run([&] { DELETE(s->names.file); }), kErrNone);
  }
  ASSERT_EQ(s->run([&] { SET(s->names.file); }), kErrNone);
  EXPECT_EQ(walk(true), (std::vector<std::string>{"R2", "R4"}));
  ASSERT_EQ(s->run([&] { SET(s->names.file); }), kErrNone);
  EXPECT_EQ(walk(false), (std::vector<std::string>{"R4", "R2"}));
  ASSERT_EQ(s->run([&] { SET(s->names.file, s->n(3)); }), kErrNone);
  EXPECT_EQ(walk(true), (std::vector<std::string>{"R4"}));
}

TEST_F(PositionTest, SkipStaysOnLiveRecordsAtBothEnds) {
  for (const char* n : {"R1", "R2", "R3", "R4"}) s->add_name(n);
  ASSERT_EQ(s->run([&] { GET(s->names.file, s->n(1)); }), kErrNone);
  ASSERT_EQ(s->run([&] { DELETE(s->names.file); }), kErrNone);
  // From the start: the first live record counts as the first step.
  ASSERT_EQ(s->run([&] { SET(s->names.file); }), kErrNone);
  ASSERT_EQ(s->run([&] { SKIP(s->names.file, s->n(1)); }), kErrNone);
  EXPECT_EQ(walk(true), (std::vector<std::string>{"R3", "R4"}));
  // Past the end: stops on the last live record with at-end set.
  ASSERT_EQ(s->run([&] { SET(s->names.file); }), kErrNone);
  ASSERT_EQ(s->run([&] { SKIP(s->names.file, s->n(10)); }), kErrNone);
  EXPECT_TRUE(eof());
  EXPECT_EQ(walk(false), (std::vector<std::string>{"R3", "R2"}));
  ASSERT_EQ(s->run([&] { SET(s->names.file); }), kErrNone);
  ASSERT_EQ(s->run([&] { SKIP(s->names.file, s->n(-10)); }), kErrNone);
  EXPECT_TRUE(bof());
  EXPECT_EQ(walk(true), (std::vector<std::string>{"R3", "R4"}));
  // Key order.
  ASSERT_EQ(s->run([&] { SET(s->names.name_key); }), kErrNone);
  ASSERT_EQ(s->run([&] { SKIP(s->names.file, s->n(2)); }), kErrNone);
  EXPECT_EQ(walk(true), (std::vector<std::string>{"R4"}));
  ASSERT_EQ(s->run([&] { SET(s->names.name_key); }), kErrNone);
  ASSERT_EQ(s->run([&] { SKIP(s->names.file, s->n(-1)); }), kErrNone);
  EXPECT_EQ(walk(false), (std::vector<std::string>{"R2"}));
}

TEST_F(PositionTest, StepsFollowChangesMadeDuringTheWalk) {
  for (int i = 0; i < 40; ++i) s->add_name("N" + std::to_string(100 + 2 * i));  // N100, N102, ... N178
  ASSERT_EQ(s->run([&] { SET(s->names.name_key); }), kErrNone);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(s->run([&] { NEXT(s->names.file); }), kErrNone);
  EXPECT_EQ(s->text(s->names.name), "N108");
  // Insertions before and after the position, which split and shift nodes.
  for (int i = 0; i < 20; ++i) s->add_name("N1" + std::to_string(i < 10 ? 0 : 1) + std::to_string(i % 10) + "X");
  s->add_name("N109");
  ASSERT_EQ(s->run([&] { NEXT(s->names.file); }), kErrNone);
  EXPECT_EQ(s->text(s->names.name), "N108X");
  ASSERT_EQ(s->run([&] { NEXT(s->names.file); }), kErrNone);
  EXPECT_EQ(s->text(s->names.name), "N109");
  ASSERT_EQ(s->run([&] { PREVIOUS(s->names.file); }), kErrNone);
  EXPECT_EQ(s->text(s->names.name), "N108X");
  // Deleting the record just read: the walk goes on from its neighbours.
  ASSERT_EQ(s->run([&] { DELETE(s->names.file); }), kErrNone);
  ASSERT_EQ(s->run([&] { NEXT(s->names.file); }), kErrNone);
  EXPECT_EQ(s->text(s->names.name), "N109");
  ASSERT_EQ(s->run([&] { DELETE(s->names.file); }), kErrNone);
  ASSERT_EQ(s->run([&] { PREVIOUS(s->names.file); }), kErrNone);
  EXPECT_EQ(s->text(s->names.name), "N108");
}

TEST_F(PositionTest, GetFormsAndPointer) {
  for (const char* n : {"CLARK", "ADAMS", "BAKER"}) s->add_name(n);
  ASSERT_EQ(s->run([&] { SET(s->names.name_key); }), kErrNone);
  ASSERT_EQ(s->run([&] { NEXT(s->names.file); }), kErrNone);  // ADAMS
  s->set(s->names.name, "baker");
  ASSERT_EQ(s->run([&] { GET(s->names.file, s->names.name_key); }), kErrNone);
  EXPECT_EQ(s->text(s->names.name), "BAKER");
  {
    RuntimeScope scope(s->rt());
    EXPECT_EQ(POINTER(s->names.file), 3);
    EXPECT_EQ(POINTER(s->names.name_key), 2);
  }
  ASSERT_EQ(s->run([&] { GET(s->names.name_key, s->n(3)); }), kErrNone);
  EXPECT_EQ(s->text(s->names.name), "CLARK");
  EXPECT_EQ(s->run([&] { GET(s->names.name_key, s->n(4)); }), kErrRecordNotFound);
  EXPECT_EQ(s->run([&] { GET(s->names.file, s->n(9)); }), kErrRecordNotFound);
  s->set(s->names.name, "NOBODY");
  EXPECT_EQ(s->run([&] { GET(s->names.file, s->names.name_key); }), kErrRecordNotFound);
  // GET did not move the walk: NEXT continues after ADAMS.
  ASSERT_EQ(s->run([&] { NEXT(s->names.file); }), kErrNone);
  EXPECT_EQ(s->text(s->names.name), "BAKER");
}

// GET(key, n) and POINTER(key) across leaf borders and at both ends of a tree of
// three leaves, with duplicates.
TEST_F(PositionTest, OrdinalsAtLeafBordersAndEnds) {
  for (int i = 0; i < 40; ++i) s->add_name(i % 3 ? "N" + std::to_string(100 + i) : std::string("DUP"));
  // In key order: 14 DUPs (records 1, 4, ..., 40), then N101, N102, N104, ...
  const struct {
    int32_t n;
    uint16_t error;
    std::string name;
  } cases[] = {{1, 0, "DUP"},   {14, 0, "DUP"}, {15, 0, "N101"}, {28, 0, "N120"}, {29, 0, "N122"},
               {40, 0, "N138"}, {41, 35, ""},   {0, 35, ""},     {-1, 35, ""}};
  for (const auto& c : cases) {
    ASSERT_EQ(s->run([&] { GET(s->names.name_key, s->n(c.n)); }), c.error) << c.n;
    if (c.error) continue;
    EXPECT_EQ(s->text(s->names.name), c.name) << c.n;
    RuntimeScope scope(s->rt());
    EXPECT_EQ(POINTER(s->names.name_key), c.n);
  }
  ASSERT_EQ(s->run([&] { GET(s->names.name_key, s->n(14)); }), kErrNone);
  RuntimeScope scope(s->rt());
  EXPECT_EQ(POINTER(s->names.file), 40);  // the last DUP is the highest record
}

TEST_F(PositionTest, DuplicateTestsTheBufferAgainstUniqueKeys) {
  s->add_category(1, "Friends");
  s->add_category(2, "Work");
  auto dup = [&](Operand k) {
    RuntimeScope scope(s->rt());
    return DUPLICATE(k);
  };
  ASSERT_EQ(s->run([&] { GET(s->cat.file, s->n(1)); }), kErrNone);
  s->set(s->cat.cat_no, int16_t{3});
  s->set(s->cat.category, "WORK");
  EXPECT_EQ(dup(s->cat.catname_key), 1);
  EXPECT_EQ(dup(s->cat.cat_key), 0);
  EXPECT_EQ(dup(s->cat.file), 1);
  // The record just read keeps its own values.
  ASSERT_EQ(s->run([&] { GET(s->cat.file, s->n(2)); }), kErrNone);
  EXPECT_EQ(dup(s->cat.file), 0);
  EXPECT_EQ(dup(s->names.name_key), 0);  // duplicates allowed
}

}  // namespace
}  // namespace tagset::files::testing

namespace tagset::files::testing {
namespace {

TEST_F(PositionTest, SetByOrdinalAndByKeyInRecordOrder) {
  for (const char* n : {"DELTA", "ALPHA", "CHARLIE", "BRAVO"}) s->add_name(n);
  // SET(key, n): the n-th entry in key order, read in place either way.
  ASSERT_EQ(s->run([&] { SET(s->names.name_key, s->n(3)); }), kErrNone);
  ASSERT_EQ(s->run([&] { NEXT(s->names.file); }), kErrNone);
  EXPECT_EQ(s->text(s->names.name), "CHARLIE");
  ASSERT_EQ(s->run([&] { SET(s->names.name_key, s->n(3)); }), kErrNone);
  ASSERT_EQ(s->run([&] { PREVIOUS(s->names.file); }), kErrNone);
  EXPECT_EQ(s->text(s->names.name), "CHARLIE");
  ASSERT_EQ(s->run([&] { PREVIOUS(s->names.file); }), kErrNone);
  EXPECT_EQ(s->text(s->names.name), "BRAVO");
  ASSERT_EQ(s->run([&] { SET(s->names.name_key, s->n(99)); }), kErrNone);
  EXPECT_TRUE(eof());
  // SET(file, key): record order, starting at the record whose key matches.
  s->set(s->names.name, "charlie");
  ASSERT_EQ(s->run([&] { SET(s->names.file, s->names.name_key); }), kErrNone);
  EXPECT_EQ(walk(true), (std::vector<std::string>{"CHARLIE", "BRAVO"}));
}

TEST_F(PositionTest, HoldsTakenByNextEndWithPutAndClose) {
  s->add_category(1, "Friends");
  s->add_category(2, "Work");
  ASSERT_EQ(s->run([&] { SET(s->cat.catname_key); }), kErrNone);
  ASSERT_EQ(s->run([&] { HOLD(s->cat.file); }), kErrNone);
  ASSERT_EQ(s->run([&] { NEXT(s->cat.file); }), kErrNone);
  auto status = [&](int rec) { return bytes("CATEGORY.DAT")[189 + (rec - 1) * 27]; };
  EXPECT_EQ(status(1) & 0x40, 0x40);
  // A change that would duplicate another name is refused and writes nothing.
  s->set(s->cat.category, "WORK");
  const auto before = bytes("CATEGORY.DAT");
  EXPECT_EQ(s->run([&] { PUT(s->cat.file); }), kErrDuplicateKey);
  EXPECT_EQ(bytes("CATEGORY.DAT"), before);
  s->set(s->cat.category, "Family");
  ASSERT_EQ(s->run([&] { PUT(s->cat.file); }), kErrNone);
  EXPECT_EQ(status(1), 0x05);  // added, rewritten, no longer held
  ASSERT_EQ(s->run([&] { HOLD(s->cat.file); }), kErrNone);
  ASSERT_EQ(s->run([&] { GET(s->cat.file, s->n(2)); }), kErrNone);
  EXPECT_EQ(status(2) & 0x40, 0x40);
  ASSERT_EQ(s->run([&] { CLOSE(s->cat.file); }), kErrNone);
  EXPECT_EQ(status(2) & 0x40, 0);
  EXPECT_EQ(s->run([&] { RELEASE(s->cat.file); }), kErrRecordNotAvailable);  // closed
  ASSERT_EQ(s->run([&] { SHARE(s->cat.file); }), kErrNone);
  EXPECT_EQ(s->run([&] { RELEASE(s->cat.file); }), kErrRecordNotAvailable);  // nothing current
}

}  // namespace
}  // namespace tagset::files::testing

namespace tagset::files::testing {
namespace {

// A file open alone sees no change stamps move: its own changes to the walk's key
// must still make the next step find its place again.
TEST_F(FilesTest, AWalkInAFileOpenAloneFollowsItsOwnChanges) {
  Station& s = station();
  ASSERT_EQ(s.run([&] { CREATE(s.names.file); }), kErrNone);
  for (int i = 0; i < 30; ++i) s.add_name("N" + std::to_string(100 + 2 * i));
  ASSERT_EQ(s.run([&] { SET(s.names.name_key); }), kErrNone);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(s.run([&] { NEXT(s.names.file); }), kErrNone);
  EXPECT_EQ(s.text(s.names.name), "N104");
  for (int i = 0; i < 20; ++i) s.add_name("N10" + std::to_string(i % 4) + "X" + std::to_string(i));
  ASSERT_EQ(s.run([&] { NEXT(s.names.file); }), kErrNone);
  EXPECT_EQ(s.text(s.names.name), "N106");
  ASSERT_EQ(s.run([&] { DELETE(s.names.file); }), kErrNone);
  ASSERT_EQ(s.run([&] { PREVIOUS(s.names.file); }), kErrNone);
  EXPECT_EQ(s.text(s.names.name), "N104");
}

}  // namespace
}  // namespace tagset::files::testing
