#include "platform/posix_files.h"

#include <gtest/gtest.h>

namespace tagset::platform {
namespace {

TEST(PosixFiles, MissingFileAndMissingFolderAreToldApart) {
  PosixFileSystem fs;
  Handle h = -1;
  EXPECT_EQ(fs.open("/tmp/tagset-no-such-file.dat", Access::kRead, Share::kDenyNone, &h), dos::kFileNotFound);
  EXPECT_EQ(fs.open("/tmp/tagset-no-such-folder/x.dat", Access::kRead, Share::kDenyNone, &h), dos::kPathNotFound);
  EXPECT_EQ(fs.create("/tmp/tagset-no-such-folder/x.dat", Share::kDenyNone, &h), dos::kPathNotFound);
  EXPECT_EQ(h, -1);
}

}  // namespace
}  // namespace tagset::platform
