// The model builder: one loaded slot compiled into eight display lists, one per primitive kind.
#pragma once
#include "types.h"

namespace VORM_Model {

// Compiles slot NUM (0..150) into eight fresh lists stored in the slot's list fields. Needs the
// window's OpenGL context (stops without a current one).
void BUILDMODELVORM(Palvento::LONGINT NUM);

// Issues every element frame of slot NUM at once, in kind order, without compiling lists:
// what the eight lists of a build replay (for comparisons and debugging).
void emit_model_immediate(Palvento::LONGINT NUM);

}  // namespace VORM_Model
