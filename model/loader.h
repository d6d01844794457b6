// The .vorm loader: a model's placement and its eight element tables from a value file.
#pragma once
#include "modeltable.h"

namespace VORM_Model {

// Reads the model file VORMFILE into slot NUM (0..MAXNUMMDL); a missing file is skipped.
void LOADMODELVORM(PCHAR VORMFILE, LONGINT NUM);

}  // namespace VORM_Model
