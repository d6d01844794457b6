// The .vorm loader: a model's placement and its eight element tables from a value file.
#pragma once
#include <palvento/model/modeltable.h>

namespace VORM_Model {

// Reads the model file VORMFILE into slot NUM (0..MAXNUMMDL); a missing file is skipped.
// A stop while reading names the file, the physical line and the field ("CUBE.SX[3]").
void LOADMODELVORM(PCHAR VORMFILE, LONGINT NUM);

// Called, when set, after each value the loader stores: the table ("CUBE", "CONRECTION"), the
// field ("SX", "COUNT"), the element (0 for placement and counts) and the value. The value's
// marker line is Palvento::FILELINE, its physical line Palvento::FILELINENUMBER. For tools
// that look closer at a model than loading needs (the vorm checker).
using value_watch = void (*)(const char* table, const char* field, LONGINT element, bool integer, double value);
inline value_watch LOADMODELVORM_WATCH = nullptr;

}  // namespace VORM_Model
