// Help windows: the help statement, the current topic and showing a topic from the
// help file (both formats), with hot spots, links and a history of 100 topics.
#pragma once
#include <string>
#include <string_view>

#include "core/operand.h"

namespace tagset::screen {

// The help statement: a file (a name without extension gets ".HLP") and/or a topic.
void help(Operand file, Operand topic);
void set_help_file(std::string_view name);
// A folder searched for the help file after the PATH folders (the program's own
// installation folders; kept for the whole process).
void add_help_folder(std::string folder);
void set_help_topic(std::string_view topic);
// The topic F1 shows now (upper case, 8 characters), or "" when none is set.
std::string current_help_topic();
// Shows help for `topic` until the user closes it; the screen is restored afterwards.
void show_help(const std::string& topic);
// The same from one of the runtime's own windows (Program Stop, the printer error),
// which may stand in the middle of a print job: the job goes on, and Ctrl-Break
// closes help and is left for the window to answer.
void show_help_over_runtime_window(std::string_view topic);
// The three messages (from the options block when the runtime supplies them).
void set_help_messages(std::string_view none, std::string_view missing, std::string_view no_topic);

}  // namespace tagset::screen
