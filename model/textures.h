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

// Start-up help for a program that loads more textures than its first frame shows; both are
// off unless turned on, and neither changes what the loaders above check, show or store.
//
// While on, the BMP and TGA loaders decode each file once and give its pixels to every later
// slot naming the same file unchanged (same name, and the file's identity, size and time of
// change as when it was decoded); each slot still gets a texture object of its own. Turning it
// off releases the kept pixels.
void share_decoded_images(bool on);
// While on, the BMP and TGA loaders make, bind and set up each texture object in place but
// keep its pixels back: upload_deferred_textures() uploads them later. Turning it off uploads
// at once the texture left bound (a drawer without an image of its own draws with that one).
void defer_texture_uploads(bool on);
// Uploads the kept-back pixels into their textures, in the order they were loaded, leaving the
// binding and the pixel-unpacking state as they were; nothing when none is waiting. Call it
// before the held-back textures are drawn and before the context goes.
void upload_deferred_textures();
// Forgets the kept-back pixels without uploading them: for a context that went before they
// were uploaded (their texture names meant nothing in another context).
void drop_deferred_textures();

}  // namespace VORM_Model
