// The numbered TGA texture slots 0..200 and the upload that turns a decoded TGA image into
// an OpenGL texture (shared with the model textures).
#pragma once
#include <string>

#include <palvento/core/checked.h>
#include <palvento/image/tgatexture.h>
#include <palvento/core/types.h>

namespace Palvento {

// After a load a slot keeps TEXID, WIDTH, HEIGHT, BPP and TYP; its IMAGEDATA is freed.
inline CheckedArray<TGATEXTURE, 0, 200> TEXTURETGA2;

// Loads the TGA file into slot NUM as a texture; a missing file does nothing. Needs the
// window's OpenGL context (stops without a current one).
void TEXTURELOADTGAID(const std::string& TGAFILE, LONGINT NUM);

// Binds slot NUM's texture to GL_TEXTURE_2D (name 0 for a slot never loaded).
void TEXTURETGASELECTID(LONGINT NUM);

// Enables 2D texturing, makes a fresh texture name in TEXTURE.TEXID, uploads the decoded
// image as its level 0 (linear filters, repeating coordinates), then frees IMAGEDATA. The new
// texture stays bound.
void upload_tga_texture(TGATEXTURE& TEXTURE);

}  // namespace Palvento
