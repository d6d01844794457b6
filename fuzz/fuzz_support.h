// Shared by the fuzz targets: message boxes answered silently, and the controlled stops
// (range check, overflow, conversion, input/output) counted as handled outcomes.
#pragma once
#include <palvento/core/messagebox.h>
#include <palvento/core/fatal.h>

namespace fuzzsupport {

inline int silent_box(const char*, const char*, unsigned) { return Palvento::platform::IDOK; }

// Installs the silent box once per process.
inline void quiet_message_boxes() {
  static const bool installed = (Palvento::platform::set_message_box_handler(silent_box), true);
  (void)installed;
}

// Runs `body`; a fatal stop is one of the program's designed outcomes, not a finding.
template <class Body>
void handled(Body&& body) {
  try {
    body();
  } catch (const Palvento::FatalError&) {
  }
}

}  // namespace fuzzsupport
