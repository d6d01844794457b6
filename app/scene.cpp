// The car scene. The pieces, textures, font and pick list are not assembled yet; until
// they are, the scene is empty.
#include "scene.h"

void OPENGL_CREATELIST() {}
