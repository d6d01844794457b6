// Model textures: one image per model slot, loaded by the ending of its name (BMP, TGA, PCX)
// into the slot's entry of the matching texture array.
#pragma once
#include <string>

#include <palvento/model/modeltable.h>

namespace VORM_Model {

// Records IMGFILE as slot NUM's image name and loads it with the loader its last three
// characters (upper-cased) name; any other ending records the name only.
void LOADTEXTUREMODEL(PCHAR IMGFILE, LONGINT NUM);

// The three loaders below each do nothing for a name that is not an existing file; otherwise
// they make a new texture (bound, 2D texturing on) and store its name in the slot's entry. All
// four need the window's OpenGL context and stop without a current one.
//
// BMP into TEXTUREMDLVORM[NUM]; a BMP that is not a readable image makes no texture, silently.
void LOADTEXTUREBMP(PCHAR BMPFILE, LONGINT NUM);
// TGA into TEXTUREMDLVORMTGA[NUM].
void LOADTEXTURETGA(const std::string& TGAFILE, LONGINT NUM);
// PCX into TEXTUREMDLVORMPCX[NUM].
void LOADTEXTUREPCX(const std::string& PCXFILE, LONGINT NUM);

}  // namespace VORM_Model
