// The key tree on its own, with nodes of four entries so that a few hundred
// changes build trees of many levels: adversarial orders checked against a model
// after every change.
#include <algorithm>
#include <random>
#include <set>

#include "files/internal.h"
#include "fixture.h"
#include "tree_check.h"

namespace tagset::files::testing {
namespace {

constexpr uint8_t kLen = 120;  // entry size 124: four entries a node

class TreeStress : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    st_ = &station();
    k_.flags = kKeyDuplicates | kKeyKeepBlank;
    k_.length = kLen;
    k_.path = "T.K01";
    RuntimeScope s(st_->rt());
    create_key_file(k_.path, "T.DAT", k_, "T");
    ASSERT_EQ(fs().open(k_.path, platform::Access::kReadWrite, platform::Share::kDenyNone, &k_.handle), 0);
    refresh_key(k_);
  }
  void TearDown() override {
    {
      RuntimeScope s(st_->rt());
      fs().close(k_.handle);
    }
    FilesTest::TearDown();
  }
  static std::vector<uint8_t> value(const std::string& key) {
    std::vector<uint8_t> v(kLen, ' ');
    std::copy(key.begin(), key.end(), v.begin());
    return v;
  }
  // Adds or deletes one entry, then checks the whole tree against the model.
  bool change(bool add, const std::string& key, uint32_t record) {
    RuntimeScope s(st_->rt());
    try {
      if (add)
        add_entry(k_, record, value(key));
      else
        delete_entry(k_, record, value(key));
    } catch (const ProgramEnd&) {
      ADD_FAILURE() << (add ? "add " : "delete ") << key << "/" << record << ": " << st_->halt;
      return false;
    }
    std::string padded(reinterpret_cast<const char*>(value(key).data()), kLen);
    if (add)
      model_.insert({padded, record});
    else
      model_.erase({padded, record});
    const auto got = check_tree(k_.path);
    std::vector<TreeEntry> want(model_.begin(), model_.end());
    EXPECT_EQ(got, want) << (add ? "after adding " : "after deleting ") << key << "/" << record;
    return !::testing::Test::HasFailure();
  }
  uint16_t depth() { return KeyHeader::decode(bytes(k_.path).data()).depth; }

  Station* st_ = nullptr;
  KeyControl k_;
  std::set<TreeEntry> model_;
};

std::string key_of(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "K%06d", i);
  return b;
}

TEST_F(TreeStress, AscendingThenDeletedFromTheMiddleOutUntilEmpty) {
  for (int i = 0; i < 200; ++i)
    if (!change(true, key_of(i), static_cast<uint32_t>(i + 1))) return;
  EXPECT_GE(depth(), 4);
  // From the middle outwards, so inner nodes empty out on both sides of the walk.
  std::vector<int> order;
  for (int d = 0; d < 100; ++d) {
    order.push_back(100 + d);
    order.push_back(99 - d);
  }
  for (int i : order)
    if (!change(false, key_of(i), static_cast<uint32_t>(i + 1))) return;
  EXPECT_EQ(depth(), 1);
  // The emptied tree takes entries again.
  for (int i = 0; i < 40; ++i)
    if (!change(true, key_of(i * 7 % 40), static_cast<uint32_t>(i + 1))) return;
}

TEST_F(TreeStress, DescendingThenReAddedBetween) {
  for (int i = 200; i > 0; --i)
    if (!change(true, key_of(i * 2), static_cast<uint32_t>(i))) return;
  EXPECT_GE(depth(), 4);
  for (int i = 1; i <= 200; i += 3)
    if (!change(true, key_of(i * 2 + 1), static_cast<uint32_t>(1000 + i))) return;
  for (int i = 200; i > 0; i -= 2)
    if (!change(false, key_of(i * 2), static_cast<uint32_t>(i))) return;
}

TEST_F(TreeStress, DuplicatesOfOneValueInterleavedWithDeletes) {
  std::mt19937 rng(11);
  std::vector<uint32_t> held;
  uint32_t next = 1;
  for (int step = 0; step < 600; ++step) {
    if (held.empty() || rng() % 3 != 0) {
      // New records mostly grow; some reuse a low number as a freed slot would.
      uint32_t rec = rng() % 4 == 0 && next > 10 ? rng() % next + 1 : next++;
      if (std::find(held.begin(), held.end(), rec) != held.end()) rec = next++;
      held.push_back(rec);
      const std::string key = rng() % 5 == 0 ? key_of(static_cast<int>(rng() % 3)) : "SAME";
      if (!change(true, key, rec)) return;
      if (key != "SAME") {
        // Keep only the "SAME" entries tracked in `held`; others are deleted at once.
        held.pop_back();
        if (!change(false, key, rec)) return;
      }
    } else {
      const size_t at = rng() % held.size();
      if (!change(false, "SAME", held[at])) return;
      held.erase(held.begin() + static_cast<long>(at));
    }
  }
  while (!held.empty()) {
    if (!change(false, "SAME", held.back())) return;
    held.pop_back();
  }
  EXPECT_EQ(depth(), 1);
}

TEST_F(TreeStress, RandomMixOfFewValues) {
  std::mt19937 rng(5);
  std::vector<std::pair<std::string, uint32_t>> live;
  uint32_t next = 1;
  for (int step = 0; step < 1500; ++step) {
    if (live.size() < 5 || rng() % 2) {
      const std::string key = key_of(static_cast<int>(rng() % 25));
      live.push_back({key, next});
      if (!change(true, key, next++)) return;
    } else {
      const size_t at = rng() % live.size();
      if (!change(false, live[at].first, live[at].second)) return;
      live.erase(live.begin() + static_cast<long>(at));
    }
  }
}

}  // namespace
}  // namespace tagset::files::testing
