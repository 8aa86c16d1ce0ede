// tagset_helpc: compiles a plain-text help source into the program's help file.
//
//   tagset_helpc SOURCE.txt OUTPUT.HLP
//
// Run without arguments it prints the source syntax (tools/help_compiler/help_source.h,
// kHelpSourceSyntax; the same summary heads help/TAGHELP.txt). Faults are reported as
// SOURCE:LINE: message (SOURCE: message when no one line is at fault, as in a file
// without topics), and the exit code is 1; the output file is then left untouched.
// The file format and its writer are the runtime's own (screen/help_file.h).
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/out_of_memory.h"
#include "platform/replacement_file.h"
#include "screen/help_file.h"
#include "tools/help_compiler/help_source.h"

namespace {

int helpc_main(int argc, char** argv) {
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
  // Written under a temporary name of its own first (made exclusively, never through a
  // link) and renamed, so a failed write never leaves half a file.
  tagset::platform::ReplacementFile out;
  if (!out.open(out_name, &why) ||
      !out.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why) ||
      !out.commit(&why)) {
    std::cerr << out_name << ": cannot write: " << why << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tagset::platform::run_guarding_memory("tagset_helpc", [&] { return helpc_main(argc, argv); });
}
