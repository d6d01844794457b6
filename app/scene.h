// The car scene, built once at start-up, and the arrow square shared by the pick list and
// the overlay.
#pragma once
#include <palvento/core/types.h>

// Pick names of the left and the right arrow square.
constexpr Palvento::LONGINT DESTRA = 100;
constexpr Palvento::LONGINT SINISTRA = 200;

inline Palvento::LONGWORD EVENTSELECTION = 0;  // display list of the two pickable squares

// The window and view the scene is built in: the window settings, an 800 x 600 window titled
// TITLE (full screen when asked), the view, the render state and the light.
void open_showcase_window(const char* title, bool fullscreen);
// Loads the arrow textures, prepares the outline font, loads and compiles every car piece
// and compiles the pick list.
void OPENGL_CREATELIST();
// Loads the two arrow images into TGA slots 0 (hover) and 1 (rest).
void OPENGL_TEXTURE();
// One textured quad with a face normal: corners top-left P1, top-right P2, bottom-left P3,
// bottom-right P4.
void QUAD(Palvento::SINGLE X1, Palvento::SINGLE Y1, Palvento::SINGLE Z1, Palvento::SINGLE X2, Palvento::SINGLE Y2,
          Palvento::SINGLE Z2, Palvento::SINGLE X3, Palvento::SINGLE Y3, Palvento::SINGLE Z3, Palvento::SINGLE X4,
          Palvento::SINGLE Y4, Palvento::SINGLE Z4);
// The arrow square of side 11 centred on the current origin.
void ARROW_SQUARE();
