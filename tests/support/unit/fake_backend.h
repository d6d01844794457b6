// A fake backend for the window system in unit tests: native windows are records in memory at
// a screen position the test chooses, there is no display, and the event pump delivers input
// the test has scripted.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Installs the fake (fresh: no windows, no scripted input) and resets the window system.
void use_fake_backend();
// Removes every backend and resets the window system.
void use_no_backend();

// Screen position at which the next native window is placed.
void place_next_window(int32_t x, int32_t y);
// Input delivered on the next pump (peek or get), in order.
void script_input(std::function<void()> input);
// Native windows made and not yet destroyed.
size_t fake_windows_alive();
// Whether the fake's display starts (false: every window fails with `reason`).
void fake_display(bool reachable, const std::string& reason = "");

}  // namespace testsupport
