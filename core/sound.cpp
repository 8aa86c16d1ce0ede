#include "core/sound.h"

#include "core/runtime.h"

namespace tagset {

void beep(int frequency, int hundredths) {
  platform::Platform& p = rt().platform();
  if (rt().ui.flush_display) rt().ui.flush_display();  // what was drawn is seen during the tone or pause
  // With sound off the screen flashes for the tone's time instead, so that a refused
  // key is still noticed.
  const bool tone = frequency >= 100 && p.terminal != nullptr;
  const bool flash = tone && !rt().settings.sound;
  if (tone && !flash) p.terminal->bell();
  if (flash) p.terminal->flash(true);
  if (hundredths > 0 && p.clock != nullptr) p.clock->sleep_ms(static_cast<uint32_t>(hundredths) * 10);
  if (flash) p.terminal->flash(false);
}

}  // namespace tagset
