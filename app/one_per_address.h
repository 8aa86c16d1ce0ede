// A mailing stage for a household mailing: of the people the stage before gives, in
// name order, only the first at each address (by the rule of the same person's
// address: "12 Elm St" is "12 Elm Street, Springfield, IL 62701-1234"). A person without
// a street address has a label of their own. It keeps the addresses met so far.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>

#include "app/mailing_people.h"

namespace tagset::app {

class OnePerAddress final : public PersonSource {
 public:
  explicit OnePerAddress(PersonSource& people) : people_(people) {}
  bool next() override;
  bool stopped() const override { return people_.stopped(); }
  int32_t position() const override { return people_.position(); }

 private:
  PersonSource& people_;
  std::unordered_set<std::string> addresses_;  // those that have had their label
};

}  // namespace tagset::app
