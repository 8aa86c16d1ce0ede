// A file system on which this station may only read (a read-only mount, files of
// another user's it may not write): every open for writing and every create is
// refused with access denied.
#pragma once
#include <string>

#include "platform/file_system_wrapper.h"

namespace tagset::files::testing {

class ReadOnlyFiles final : public platform::FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  platform::DosError open(const std::string& p, platform::Access a, platform::Share s, platform::Handle* h) override {
    return a == platform::Access::kRead ? FileSystemWrapper::open(p, a, s, h) : platform::dos::kAccessDenied;
  }
  platform::DosError create(const std::string&, platform::Share, platform::Handle*) override {
    return platform::dos::kAccessDenied;
  }
};

}  // namespace tagset::files::testing
