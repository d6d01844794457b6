// Frame drawing. Until the scene exists a frame is the cleared view.
#include "frame.h"

void OPENGL_DRAW() {}
