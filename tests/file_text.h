// A whole file's bytes as a string, for tests that look at what a program wrote ("" when
// the file is not there).
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tagset::testing {

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tagset::testing
