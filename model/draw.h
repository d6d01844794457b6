// Drawing a built model slot under its placement with the texture its image name selects.
#pragma once
#include <palvento/core/types.h>

namespace VORM_Model {

// Draws slot NUM's eight lists under its placement, with the texture of the slot's image name
// bound (by its ending, when that file exists).
void PUTMODELVORM(Palvento::LONGINT NUM);

}  // namespace VORM_Model
