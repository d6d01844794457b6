// Model images for export: a slot's texture read through the toolkit's own readers into RGBA
// rows in the order OpenGL receives them, and PNG encoding of such images (libpng).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorm_export {

// width x height pixels of R, G, B, A. Row 0 is the first row uploaded, the one a texture
// coordinate t = 0 samples (the picture's bottom row for BMP and bottom-origin TGA files).
struct rgba_image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  bool has_alpha = false;  // a 32-bit TGA: the alpha channel carries the picture's cut-outs
};

// Reads the image named NAME by its ending (BMP, TGA or PCX, any case), as the model texture
// loaders would upload it. False with `error` set when the file is missing, has another ending
// or does not decode.
bool read_model_image(const std::string& name, rgba_image& image, std::string& error);

// PNG bytes of the image with its rows turned round (row 0 last): the picture upright, the
// texture coordinate t = 0 at the bottom edge, as image formats for models expect.
std::vector<uint8_t> encode_png(const rgba_image& image);

// An 8-bit greyscale PNG of the image's alpha channel, upright as encode_png turns it: white
// where the picture is opaque, black where it is transparent.
std::vector<uint8_t> encode_png_opacity(const rgba_image& image);

// PNG bytes of rows given top row first (a screen grab turned upright by the caller).
std::vector<uint8_t> encode_png_top_first(int width, int height, const uint8_t* rgba, bool alpha);

}  // namespace vorm_export
