// tagset_helpc: compiles a plain-text help source into the program's help file.
//
//   tagset_helpc SOURCE.txt OUTPUT.HLP
//
// Run without arguments it prints the source syntax (tools/help_compiler/help_source.h,
// kHelpSourceSyntax; the same summary heads help/TAGHELP.txt). Faults are reported as
// SOURCE:LINE: message (SOURCE: message when no one line is at fault, as in a file
// without topics), and the exit code is 1; the output file is then left untouched.
// The file format and its writer are the runtime's own (screen/help_file.h).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "screen/help_file.h"
#include "tools/help_compiler/help_source.h"

int main(int argc, char** argv) {
  using namespace tagset::tools;
  if (argc != 3) {
    std::cerr << "usage: tagset_helpc SOURCE OUTPUT\n\n" << kHelpSourceSyntax;
    return 1;
  }
  const std::string src_name = argv[1];
  const std::string out_name = argv[2];
  std::ifstream in(src_name, std::ios::binary);
  if (!in) {
    std::cerr << src_name << ": cannot open\n";
    return 1;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  const std::string source = buf.str();

  std::vector<tagset::screen::HelpTopic> topics;
  HelpSourceError err;
  if (!parse_help_source(source, topics, err)) {
    std::cerr << src_name << (err.line > 0 ? ":" + std::to_string(err.line) : std::string()) << ": " << err.message
              << "\n";
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!tagset::screen::write_help_file(topics, bytes, why)) {
    std::cerr << src_name << ": " << why << "\n";
    return 1;
  }
  // Written under a temporary name first so a failed write never leaves half a file.
  const std::string tmp = out_name + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::cerr << out_name << ": cannot write\n";
      std::remove(tmp.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), out_name.c_str()) != 0) {
    std::cerr << out_name << ": cannot write\n";
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
