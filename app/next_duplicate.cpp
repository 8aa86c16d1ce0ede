#include "app/next_duplicate.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/browse.h"
#include "app/globals.h"
#include "core/errors.h"
#include "core/flow.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "format/blanks.h"
#include "format/capitals.h"
#include "schema/people_on_file.h"
#include "screen/bottom_note.h"

namespace tagset::app {

namespace {

// Where a person stands in the list: the name key's order (letter case aside), then
// the record's position among equal names.
std::pair<std::string, int32_t> place_in_list(const std::string& name, int32_t position) {
  std::string key = capitals(name);
  key.resize(30, ' ');
  return {key, position};
}

}  // namespace

void next_duplicate(Browse& list) {
  const int32_t marked = list.marked_position();
  if (when(marked == 0)) return;
  files::GET(G.names.file, rt().push_long(marked));
  if (when(error_code() != kErrNone)) return;
  std::vector<std::string> storage;
  const schema::PersonText person = schema::person_in_buffer(G.names, storage);
  const std::string name = capitals(trim_trailing_blanks(person.name));
  std::vector<schema::OnFile> like = schema::people_like(G.names, person, marked);
  if (when(like.empty())) {
    screen::note_on_bottom_row("NO ONE ELSE ON FILE IS " + name, screen::NoteLasts::kUntilKey);
    return;
  }
  std::sort(like.begin(), like.end(), [](const schema::OnFile& a, const schema::OnFile& b) {
    return place_in_list(a.name, a.position) < place_in_list(b.name, b.position);
  });
  const auto here = place_in_list(name, marked);
  auto next = std::find_if(like.begin(), like.end(),
                           [&here](const schema::OnFile& f) { return place_in_list(f.name, f.position) > here; });
  if (next == like.end()) next = like.begin();
  const bool same = next->likeness == schema::Likeness::kSame;
  if (when(!list.show_record(next->position))) return;
  const std::string others = like.size() == 1 ? "" : " (" + std::to_string(like.size()) + " ON FILE)";
  screen::note_on_bottom_row(
      std::string(same ? "THE SAME PERSON AS " : "POSSIBLY THE SAME PERSON AS ") + name + others + " - (F3) NEXT",
      screen::NoteLasts::kUntilKey);
}

}  // namespace tagset::app
