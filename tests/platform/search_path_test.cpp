#include "platform/search_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace tagset::platform {
namespace {

TEST(SearchPath, EachFolderOfPathInOrderWithoutEmptyEntries) {
  const char* was = std::getenv("PATH");
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  struct Case {
    const char* path;
    std::vector<std::string> places;
  } cases[] = {
      {"/usr/bin:/opt/tag/", {"/usr/bin/HELP.HLP", "/opt/tag/HELP.HLP"}},
      {"::/a::b:", {"/a/HELP.HLP", "b/HELP.HLP"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    setenv("PATH", c.path, 1);
    EXPECT_EQ(on_search_path("HELP.HLP"), c.places) << c.path;
  }
  unsetenv("PATH");
  EXPECT_TRUE(on_search_path("HELP.HLP").empty());
  if (saved) setenv("PATH", saved->c_str(), 1);
}

}  // namespace
}  // namespace tagset::platform
