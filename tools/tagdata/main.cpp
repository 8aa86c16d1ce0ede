// The data tool: import and export addresses as CSV, check and rebuild the files.
#include <iostream>

#include "platform/out_of_memory.h"
#include "tools/tagdata/commands.h"

int main(int argc, char** argv) {
  return tagset::platform::run_guarding_memory("tagdata", [&] {
    std::vector<std::string> args(argv + 1, argv + argc);
    tagset::tagdata::Io io{std::cout, std::cerr, true};
    return tagset::tagdata::tagdata_main(args, io);
  });
}
