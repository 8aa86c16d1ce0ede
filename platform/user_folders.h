// The user's own folders for the program's files, as the XDG base directory rules
// name them: files the user keeps ($XDG_DATA_HOME/tagset, by default
// ~/.local/share/tagset), such as the print output that no TRLPRN names, and the
// state between runs ($XDG_STATE_HOME/tagset, by default ~/.local/state/tagset).
// Unlike the data folder, no one else writes in them.
#pragma once
#include <string>

namespace tagset::platform {

// Empty when the user has no home folder to be found ($HOME unset and no entry in the
// password database) and the XDG variable is not set either.
std::string user_data_folder();
std::string user_state_folder();
std::string user_config_folder();  // $XDG_CONFIG_HOME/tagset, by default ~/.config/tagset

}  // namespace tagset::platform
