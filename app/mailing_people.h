// The first stage of a mailing: who gets a label. Walks the names file in name order
// (NAM:NAME_KEY) and stops at each person the mailing choice takes, with the record in
// the NAMES buffer. Each record is read once, so a person filed under several of the
// chosen categories is met once. Between records the keyboard is looked at: Ctrl-Esc
// stops the walk (stopped() then says so).
//
// A mailing's stages, each a PersonSource in a file of its own:
//   mailing_people  who: the people chosen, in name order
//   (a filter)      a source over another that passes some of its people on
//   mailing_order   the order: as they come, or sorted by ZIP code
#pragma once
#include <cstdint>

#include "app/mailing_choice.h"

namespace tagset::app {

// A stage: next() puts the next person into the NAMES record buffer, or says there is none.
class PersonSource {
 public:
  virtual ~PersonSource() = default;
  virtual bool next() = 0;
  // True when next() ended because Ctrl-Esc was typed.
  virtual bool stopped() const = 0;
  // The record position of the person in the buffer.
  virtual int32_t position() const = 0;
};

class ChosenPeople final : public PersonSource {
 public:
  explicit ChosenPeople(const MailingChoice& choice) : choice_(choice) {}
  // Positions the names file at the start of the name key (before the first next()).
  void start();
  bool next() override;
  bool stopped() const override { return stopped_; }
  int32_t position() const override { return position_; }

 private:
  const MailingChoice& choice_;
  bool stopped_ = false;
  bool ended_ = false;
  int32_t position_ = 0;
};

}  // namespace tagset::app
