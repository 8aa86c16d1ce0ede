#include "tools/tagdata/spilled_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace tagset::tagdata {
namespace {

std::vector<std::string> sorted_out(SpilledSort& s) {
  std::vector<std::string> out;
  std::string e;
  while (s.next(&e)) out.push_back(e);
  return out;
}

// Spilled in many runs or held in memory, the entries come out as std::sort puts
// them: as unsigned bytes, equal ones each kept, the empty one first.
TEST(SpilledSort, ManyRunsMergeToTheSortedOrder) {
  std::mt19937 random(7);
  std::vector<std::string> entries = {"", "\xFF\xFE", "a", "a", std::string(300, 'z')};
  for (int i = 0; i < 5000; ++i) {
    std::string e(random() % 40, ' ');
    for (char& c : e) c = static_cast<char>(random() % 256);
    entries.push_back(e);
  }
  for (size_t memory : {size_t{1} << 20, size_t{500}}) {
    SCOPED_TRACE(memory);
    SpilledSort sort(memory);
    for (const std::string& e : entries) ASSERT_TRUE(sort.add(e)) << sort.error();
    ASSERT_TRUE(sort.finish()) << sort.error();
    if (memory == 500) {
      EXPECT_GT(sort.runs(), 100u);
    } else {
      EXPECT_EQ(sort.runs(), 0u);
    }
    std::vector<std::string> expected = entries;
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
      });
    });
    EXPECT_EQ(sorted_out(sort), expected);
  }
}

TEST(SpilledSort, AFolderThatCannotHoldTheFileIsSaid) {
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  setenv("TMPDIR", "/nonexistent-folder-of-tagset", 1);
  SpilledSort sort(10);
  EXPECT_TRUE(sort.add("first"));
  EXPECT_FALSE(sort.add("second, which spills the first"));
  EXPECT_EQ(sort.error().rfind("cannot make a sort file in /nonexistent-folder-of-tagset: ", 0), 0u) << sort.error();
  if (before) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

}  // namespace
}  // namespace tagset::tagdata
