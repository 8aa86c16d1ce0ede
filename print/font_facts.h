// What the program needs to know of the label font before a job is laid out (whether
// it is installed, and its measures, which decide whether labels can fit at all),
// found in a process of its own (platform/child_task.h): fontconfig's configuration,
// the font's file and FreeType's face are then loaded only where jobs are laid out,
// and the program stays as small as it was.
#pragma once
#include <optional>
#include <string>

#include "print/font.h"

namespace tagset::print {

struct FontFacts {
  std::optional<FontMetrics> metrics;  // none when the font is not installed
  std::string error;                   // then why
};

// The facts of label_font(name) (TRLFONT); looked up here when no process can be made.
FontFacts label_font_facts(const std::string& name);

}  // namespace tagset::print
