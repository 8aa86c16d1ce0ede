#include "platform/search_path.h"

#include <cstdlib>

namespace tagset::platform {

std::vector<std::string> on_search_path(std::string_view name) {
  std::vector<std::string> places;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return places;
  std::string_view rest(path);
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty()) continue;
    places.push_back(std::string(dir) + (dir.back() == '/' ? "" : "/") + std::string(name));
  }
  return places;
}

}  // namespace tagset::platform
