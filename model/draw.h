// Drawing a built model slot under its placement with the texture its image name selects.
#pragma once
#include "types.h"

namespace VORM_Model {

void PUTMODELVORM(Palvento::LONGINT NUM);

}  // namespace VORM_Model
