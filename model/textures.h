// Model textures: one image per model slot, loaded by the ending of its name (BMP, TGA, PCX)
// into the slot's entry of the matching texture array.
#pragma once
#include <string>

#include "modeltable.h"

namespace VORM_Model {

// Records IMGFILE as slot NUM's image name and loads it with the loader its last three
// characters (upper-cased) name; any other ending records the name only.
void LOADTEXTUREMODEL(PCHAR IMGFILE, LONGINT NUM);

// The three loaders. Each does nothing for a name that is not an existing file; otherwise it
// makes a new texture (bound, 2D texturing on) and stores its name in the slot's entry.
// A BMP that is not a readable 24-bit image makes no texture, silently.
void LOADTEXTUREBMP(PCHAR BMPFILE, LONGINT NUM);
void LOADTEXTURETGA(const std::string& TGAFILE, LONGINT NUM);
void LOADTEXTUREPCX(const std::string& PCXFILE, LONGINT NUM);

}  // namespace VORM_Model
