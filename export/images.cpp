// Model images read through the toolkit's readers, and PNG encoding through libpng.
#include <palvento/export/images.h>

#include <png.h>

#include <cstdio>
#include <cstring>

#include <palvento/image/image_result.h>
#include <palvento/image/pcx.h>
#include <palvento/image/bmp.h>
#include <palvento/io/files.h>
#include <palvento/image/tga.h>
#include <palvento/io/valuefile.h>

namespace vorm_export {

namespace {

// Keeps the BMP's bottom-first row order in image.pixels, the order encode_png expects, and steps
// rows by bmp_row_bytes rather than width times 3.
Palvento::image_result read_bmp_image(const std::string& name, rgba_image& image) {
  Palvento::platform::bitmap_rows bmp;
  const Palvento::image_result r = Palvento::platform::load_bmp_file(name, bmp);
  if (!r.ok) return r;
  const size_t row_bytes = Palvento::platform::bmp_row_bytes(bmp.width);
  image.width = bmp.width;
  image.height = bmp.height;
  image.pixels.resize(static_cast<size_t>(bmp.width) * bmp.height * 4);
  // Rows are stored bottom first, B, G, R: the upload order with red and blue swapped.
  for (int y = 0; y < bmp.height; ++y)
    for (int x = 0; x < bmp.width; ++x) {
      const uint8_t* src = bmp.bits.data() + y * row_bytes + x * 3;
      uint8_t* dst = image.pixels.data() + (static_cast<size_t>(y) * bmp.width + x) * 4;
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = 255;
    }
  return r;
}

// Only a 32-bit TGA sets has_alpha; 24-bit pixels get alpha 255. Channel order is kept as the
// loader gives it.
Palvento::image_result read_tga_image(const std::string& name, rgba_image& image) {
  Palvento::TGATEXTURE tga{};
  const Palvento::image_result r = Palvento::load_tga_file(tga, name);
  if (!r.ok) return r;
  const size_t bytes = tga.BPP / 8;
  image.width = static_cast<int>(tga.WIDTH);
  image.height = static_cast<int>(tga.HEIGHT);
  image.has_alpha = bytes == 4;
  image.pixels.resize(static_cast<size_t>(tga.WIDTH) * tga.HEIGHT * 4);
  for (size_t i = 0; i < static_cast<size_t>(tga.WIDTH) * tga.HEIGHT; ++i) {
    const uint8_t* src = tga.IMAGEDATA + i * bytes;
    uint8_t* dst = image.pixels.data() + i * 4;
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    dst[3] = bytes == 4 ? src[3] : 255;
  }
  // The loader's pixel data is released once copied; image holds its own copy.
  Palvento::free_image_data(tga);
  return r;
}

Palvento::image_result read_pcx_image(const std::string& name, rgba_image& image) {
  Palvento::pcx_image pcx;
  const Palvento::image_result r = Palvento::load_pcx_file(name, pcx);
  if (!r.ok) return r;
  image.width = pcx.width;
  image.height = pcx.height;
  // The PCX reader already gives 4 bytes per pixel, copied whole, width times height times 4
  // bytes.
  image.pixels.assign(pcx.pixels.get(), pcx.pixels.get() + static_cast<size_t>(pcx.width) * pcx.height * 4);
  // The fourth byte is not alpha: the texture is uploaded opaque.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return r;
}

// libpng's write callback: the io pointer is the output vector set in encode, so the PNG grows in
// memory.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Nothing is buffered outside the vector, so a flush has nothing to do.
void flush_nothing(png_structp) {}

// rows[i] is the i-th row of the PNG, top first: RGBA pixels, or one grey byte each when `grey`.
std::vector<uint8_t> encode(int width, int height, const std::vector<const uint8_t*>& rows, bool alpha, bool grey = false) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return out;
  }
  // libpng reports a failure by jumping back here; the partial output is dropped, so any failure
  // returns an empty vector.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, append_bytes, flush_nothing);
  png_set_compression_level(png, 6);
  const int type = grey ? PNG_COLOR_TYPE_GRAY : alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, width, height, 8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Opaque images drop their fourth byte.
  if (!alpha && !grey) png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (const uint8_t* row : rows) png_write_row(png, const_cast<png_bytep>(row));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

bool read_model_image(const std::string& name, rgba_image& image, std::string& error) {
  // Reset first, so every failure leaves an empty image.
  image = {};
  if (!Palvento::platform::file_exists(name)) {
    error = "no image file '" + name + "'";
    return false;
  }
  // Names shorter than 3 characters get no extension and fall to the unsupported-type error.
  const std::string ext = name.size() >= 3 ? Palvento::READEXT(name) : "";
  Palvento::image_result r;
  if (ext == "BMP") r = read_bmp_image(name, image);
  else if (ext == "TGA") r = read_tga_image(name, image);
  else if (ext == "PCX") r = read_pcx_image(name, image);
  else {
    error = "image '" + name + "' is not a BMP, TGA or PCX file";
    return false;
  }
  // A reader that reports success but yields a zero or negative size is also treated as
  // unreadable.
  if (!r.ok || image.width <= 0 || image.height <= 0) {
    image = {};
    // A size beyond the cap is refused from the header, before anything is read or allocated.
    error = r.reason == Palvento::image_fault::too_large
                ? "image '" + name + "': " + Palvento::image_too_large_text(r.width, r.height)
                : "image '" + name + "' cannot be read as a texture";
    return false;
  }
  return true;
}

std::vector<uint8_t> encode_png(const rgba_image& image) {
  // Pixels are stored bottom row first, so stored row y becomes PNG row height-1-y: with height 4,
  // stored row 0 is PNG row 3.
  std::vector<const uint8_t*> rows(image.height);
  for (int y = 0; y < image.height; ++y)
    rows[image.height - 1 - y] = image.pixels.data() + static_cast<size_t>(y) * image.width * 4;
  return encode(image.width, image.height, rows, image.has_alpha);
}

// Writes only the alpha channel as an 8-bit grey PNG, flipped the same way as encode_png.
std::vector<uint8_t> encode_png_opacity(const rgba_image& image) {
  const size_t count = static_cast<size_t>(image.width) * image.height;
  std::vector<uint8_t> alpha(count);
  for (size_t i = 0; i < count; ++i) alpha[i] = image.pixels[i * 4 + 3];
  std::vector<const uint8_t*> rows(image.height);
  for (int y = 0; y < image.height; ++y) rows[image.height - 1 - y] = alpha.data() + static_cast<size_t>(y) * image.width;
  return encode(image.width, image.height, rows, false, true);
}

// The caller's RGBA rows are already top first, so they are passed through without a flip.
std::vector<uint8_t> encode_png_top_first(int width, int height, const uint8_t* rgba, bool alpha) {
  std::vector<const uint8_t*> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = rgba + static_cast<size_t>(y) * width * 4;
  return encode(width, height, rows, alpha);
}

}  // namespace vorm_export
