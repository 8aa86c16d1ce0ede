#include "app/mailing_people.h"

#include "app/globals.h"
#include "app/print_keys.h"
#include "core/errors.h"
#include "core/flow.h"
#include "core/runtime.h"
#include "files/statements.h"

namespace tagset::app {

void ChosenPeople::start() {
  stopped_ = ended_ = false;
  clear(G.names.record, -1);
  files::SET(G.names.name_key);
}

bool ChosenPeople::next() {
  while (!ended_) {
    if (when(files::IS_EOF(G.names.file))) break;
    files::NEXT(G.names.file);
    if (when(error_code() != kErrNone)) break;  // nothing read: the buffer still holds the last one
    if (stop_requested()) {
      stopped_ = true;
      break;
    }
    std::array<int32_t, schema::kCategoriesPerPerson> cats{};
    for (size_t i = 0; i < cats.size(); ++i) cats[i] = get_long(G.names.cat[i]);
    if (choice_.takes(cats)) {
      position_ = files::POINTER(G.names.file);
      return true;
    }
  }
  ended_ = true;
  return false;
}

}  // namespace tagset::app
