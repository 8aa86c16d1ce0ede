#include "print/font_facts.h"

#include <cstdio>
#include <cstdlib>

#include "platform/child_task.h"

namespace tagset::print {

namespace {

FontFacts facts_of(const Font& font, const std::string& error) {
  FontFacts out;
  if (font.face == nullptr) {
    out.error = error;
  } else {
    out.metrics = font.metrics;
  }
  return out;
}

// The facts as the child sends them: "1" and the measures (each number exact, in
// hexadecimal floating point), or "0" and the reason.
std::string encoded(const FontFacts& f) {
  if (!f.metrics) return "0" + f.error;
  std::string out = "1";
  char number[40];
  const auto add = [&](double v) {
    std::snprintf(number, sizeof number, " %a", v);
    out += number;
  };
  add(f.metrics->ascent);
  add(f.metrics->descent);
  add(f.metrics->height);
  add(f.metrics->monospaced ? 1 : 0);
  for (const double w : f.metrics->widths) add(w);
  return out;
}

std::optional<FontFacts> decoded(const std::string& text) {
  FontFacts f;
  if (text.empty()) return std::nullopt;
  if (text[0] == '0') {
    f.error = text.substr(1);
    return f;
  }
  const char* p = text.c_str() + 1;
  const auto next = [&p](double* v) {
    char* end = nullptr;
    *v = std::strtod(p, &end);
    const bool ok = end != p;
    p = end;
    return ok;
  };
  FontMetrics m;
  double mono = 0;
  if (!next(&m.ascent) || !next(&m.descent) || !next(&m.height) || !next(&mono)) return std::nullopt;
  m.monospaced = mono != 0;
  for (double& w : m.widths)
    if (!next(&w)) return std::nullopt;
  f.metrics = m;
  return f;
}

}  // namespace

FontFacts label_font_facts(const std::string& name) {
  platform::ChildTask task;
  const bool started = task.start([&name](const platform::ChildTask::Output&) {
    std::string why;
    const Font& font = label_font(name, &why);
    return encoded(facts_of(font, why));
  });
  if (started) {
    const auto ignore = [](std::string_view) { return true; };
    while (task.wait(1000, ignore) == platform::ChildTask::State::kRunning) {
    }
    if (task.state() == platform::ChildTask::State::kDone)
      if (const auto f = decoded(task.result())) return *f;
  }
  // No process to be had, or it failed: the font is loaded here.
  std::string why;
  const Font& font = label_font(name, &why);
  return facts_of(font, why);
}

}  // namespace tagset::print
