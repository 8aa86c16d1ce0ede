// Help source reader: turns the plain-text help source into help topics ready for the
// help file writer (screen/help_file.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/help_file.h"

namespace tagset::tools {

// The source syntax, as the compiler prints it.
inline constexpr std::string_view kHelpSourceSyntax = R"(The source is plain ASCII text, read line by line (a UTF-8 byte-order mark
at the start is skipped):

  # text            a comment (only between topics)
  @colours T F H S  attributes as two hex digits: text, frame, hot spot, selected hot
                    spot. Between topics it sets the default for the topics after it;
                    inside a topic it sets that topic's colours. Without
                    one: 1F 1E 1B 70.
  @topic NAME H W [ROW COL]
                    starts a topic: name of 1 to 8 letters, digits or underscores,
                    window height H (3-25, or * to fit the text) and width W (5-80)
                    including the frame; ROW COL fix the window on the screen,
                    otherwise it opens beside the field that asked for help.
  @title TEXT       centred in the top line of the frame
  @footer TEXT      centred in the bottom line of the frame
  @rule             a single-line separator across the window (takes a text row)
  @hotspot R C LEN TOPIC [LETTER]
                    a hot spot over window row R, column C, LEN cells long
  @link TOPIC [LETTER]
                    Enter leads to TOPIC (a topic without hot spots)
  @# text           a comment inside a topic
  @end              ends the topic
  any other line    a text row of the topic, drawn from window row 2, column 3
                    (inside a double-line frame and one blank of margin): at most
                    H - 2 rows of at most W - 4 characters.

In text rows, [[Label|TOPIC]] shows Label as a hot spot leading to TOPIC, its choice
letter being the first letter or digit of Label; [[Label|TOPIC|L]] names the letter.
\xNN writes the code page 437 character NN (for box characters), \\ a backslash.
@@ at the start of a row writes a row that starts with @. Tabs are refused; trailing
blanks are ignored. The target RETURN closes the help window.
)";

struct HelpSourceError {
  int line = 0;  // 1-based line of the source; 0 when the fault is the whole file's
  std::string message;
};

// Reads the whole source. On success `topics` holds every topic in source order; on
// failure `error` names the first fault and false is returned.
bool parse_help_source(std::string_view source, std::vector<screen::HelpTopic>& topics, HelpSourceError& error);

}  // namespace tagset::tools
