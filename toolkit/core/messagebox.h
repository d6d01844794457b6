// Modal message boxes. The portable code calls message_box(); the program installs the
// desktop implementation (the SDL layer), and tests install one that records and answers.
#pragma once

namespace Palvento::platform {

// Styles and answers, numbered as the system's callers pass and test them.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
// Ours: where no desktop can show the box, drop it silently instead of writing it on stderr
// (for a caller that has written the same text there already).
constexpr unsigned MB_QUIET_WITHOUT_DESKTOP = 0x10000000;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

using MessageBoxHandler = int (*)(const char* text, const char* caption, unsigned style);

// Shows a modal box (text and caption are Windows-1252) and returns the button pressed.
// Without an installed handler the box is written to stderr and answered IDOK.
int message_box(const char* text, const char* caption, unsigned style);

// Installs a handler; returns the previous one (nullptr for the stderr default).
MessageBoxHandler set_message_box_handler(MessageBoxHandler handler);

// True when a handler is installed (the program asked for desktop boxes, or a test records).
bool message_box_handler_installed();

}  // namespace Palvento::platform
