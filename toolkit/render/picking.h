// Object picking in OpenGL selection mode: names put on pickable objects, and the nearest
// named object under a mouse position.
#pragma once
#include <palvento/core/types.h>

namespace Palvento {

// Names the objects that follow in a pick list (1 or more; 0 is the name of unnamed geometry).
void ADDNAMETOOBJ(LONGINT NAME);

// The name of the nearest object of list OBJNAME under the 2 x 2 pixels around client position
// (X, Y) (y downwards), seen through the pick's own perspective (45 degrees, near 0.5, far 150)
// and the current modelview matrix; 0 when nothing named is hit or more than 8 objects are.
LONGINT SELECTOBJID(LONGINT X, LONGINT Y, LONGINT OBJNAME);

}  // namespace Palvento
