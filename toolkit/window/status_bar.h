// The status window: a child strip along the bottom of its parent showing text and part edges,
// painted by its own window procedure into its pixels.
#pragma once
#include <string>
#include <vector>

#include <palvento/winsys/types.h>

namespace Palvento::platform {

// A right edge of -1, or beyond the strip, ends the part at the strip's right end; with no
// parts set the whole strip is one part.
HANDLE create_status_window(uint32_t style, const char* text, HANDLE parent, int32_t id);
// Gives the status window `count` parts with the given right edges (a pointer cannot travel
// in a 32-bit message parameter, so this replaces the set-parts message).
bool set_status_parts(HANDLE status, int32_t count, const int32_t* edges);
// The text and part right edges a status window shows (for drawing and for tests).
bool get_status_window(HANDLE status, std::string* text, std::vector<int32_t>* parts);
// Sets the text of one part (0 is the first) and repaints the status window.
bool set_status_text(HANDLE status, int32_t part, const char* text);
bool get_status_text(HANDLE status, int32_t part, std::string* text);

}  // namespace Palvento::platform
