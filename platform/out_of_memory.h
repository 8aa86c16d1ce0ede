// The way a tool ends when memory runs out: std::bad_alloc, wherever it was thrown,
// ends it with "TOOL: out of memory" on standard error and exit code 1, instead of
// an abort (the stack unwound, so that a terminal the tool took over is given back).
#pragma once
#include <functional>

namespace tagset::platform {

// Runs `body` (the tool's main) and returns its exit code, or 1 when it runs out of memory.
int run_guarding_memory(const char* tool, const std::function<int()>& body);

}  // namespace tagset::platform
