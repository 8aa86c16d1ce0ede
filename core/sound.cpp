#include "core/sound.h"

#include "core/runtime.h"

namespace tagset {

void beep(int frequency, int hundredths) {
  platform::Platform& p = rt().platform();
  if (rt().ui.flush_display) rt().ui.flush_display();  // what was drawn is seen during the tone or pause
  if (rt().settings.sound && frequency >= 100 && p.terminal != nullptr) p.terminal->bell();
  if (hundredths > 0 && p.clock != nullptr) p.clock->sleep_ms(static_cast<uint32_t>(hundredths) * 10);
}

}  // namespace tagset
