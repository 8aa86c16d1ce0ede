// Help source reader: turns the plain-text help source into help topics ready for the
// help file writer. The syntax is described at the top of help_source.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/help_file.h"

namespace tagset::tools {

struct HelpSourceError {
  int line = 0;  // 1-based line of the source
  std::string message;
};

// Reads the whole source. On success `topics` holds every topic in source order; on
// failure `error` names the first fault and false is returned.
bool parse_help_source(std::string_view source, std::vector<HelpTopic>& topics, HelpSourceError& error);

}  // namespace tagset::tools
