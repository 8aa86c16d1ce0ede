// Signal installation for the real program: SIGINT raises the break flag, SIGTERM
// and SIGHUP the termination request (platform.h). The handlers only store into
// those atomics; the runtime acts on them at its polls.
#pragma once

namespace tagset::platform {

// Installs the handlers, remembering the ones they replace (calling it twice is harmless).
void install_break_signals();
// Puts the remembered handlers back.
void restore_break_signals();

}  // namespace tagset::platform
