// Fuzz harness: the help compiler's source reader and the help file writer.
//
// Input: a help source text. Checked beside the sanitizers, for a source that reads
// without an error:
//   - the topics it gives are written to a help file without a complaint;
//   - reading each topic back from that file gives what was written, cell for cell,
//     with the same hot spots or link;
//   - every link and hot spot leads to a topic of the file, or to RETURN.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "platform/bytes.h"
#include "screen/entries.h"
#include "screen/help_file.h"
#include "tools/help_compiler/help_source.h"

namespace {

using namespace tagset;
using screen::HelpTopic;
using screen::HotSpot;

void same_topic(const HelpTopic& written, const HelpTopic& read) {
  FUZZ_REQUIRE(read.height == written.height && read.width == written.width && read.fixed == written.fixed);
  if (written.fixed) FUZZ_REQUIRE(read.row == written.row && read.col == written.col);
  FUZZ_REQUIRE(read.chars == written.chars && read.attrs == written.attrs);
  const std::vector<uint8_t> flags = written.flags.empty() ? std::vector<uint8_t>(written.chars.size(), 0) : written.flags;
  FUZZ_REQUIRE(read.flags == flags);
  FUZZ_REQUIRE(read.single_link == written.single_link && read.spots.size() == written.spots.size());
  for (size_t i = 0; i < read.spots.size(); ++i) {
    const HotSpot &a = written.spots[i], &b = read.spots[i];
    FUZZ_REQUIRE(b.highlight == a.highlight && b.letter == a.letter && b.target == screen::topic_name(a.target));
    if (!written.single_link)
      FUZZ_REQUIRE(b.row == a.row && b.col == a.col && b.length == a.length && b.normal == a.normal);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  std::vector<HelpTopic> topics;
  tools::HelpSourceError error;
  if (!tools::parse_help_source(source, topics, error)) {
    const int lines = 1 + static_cast<int>(std::count(source.begin(), source.end(), '\n'));
    FUZZ_REQUIRE(error.line >= 0 && error.line <= lines && !error.message.empty());
    return 0;
  }
  FUZZ_REQUIRE(!topics.empty());

  std::vector<uint8_t> file;
  std::string why;
  FUZZ_REQUIRE(screen::write_help_file(topics, file, why));
  FUZZ_REQUIRE(file.size() >= 6 && get_u16(file.data()) == screen::kHelpFormat2);

  const uint32_t index = get_u32(file.data() + 2);
  FUZZ_REQUIRE(index > 6 && file.size() == index + 12 * topics.size());
  std::set<std::string> names;
  for (size_t i = 0; i < topics.size(); ++i) {
    const size_t at = index + 12 * i;
    const std::string name(reinterpret_cast<const char*>(&file[at]), 8);
    FUZZ_REQUIRE(name == screen::topic_name(topics[i].name));
    names.insert(name);
    const std::optional<HelpTopic> read = screen::read_help_topic(file, get_u32(&file[at + 8]), 2);
    FUZZ_REQUIRE(read.has_value());
    same_topic(topics[i], *read);
  }
  for (const HelpTopic& t : topics)
    for (const HotSpot& s : t.spots) {
      const std::string target = screen::topic_name(s.target);
      FUZZ_REQUIRE(target == "RETURN  " || names.count(target));
    }
  return 0;
}
