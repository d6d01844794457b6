// The car scene: built once at start-up.
#pragma once

// Loads the arrow textures, prepares the outline font, loads and compiles every car piece
// and compiles the pick list of the two arrow squares.
void OPENGL_CREATELIST();
