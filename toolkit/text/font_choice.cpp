// Font creation and selection: the face lookup chooses the sans face for the requested weight
// and slant, FreeType opens it once for every font that uses it; fonts, faces and the device
// contexts' current fonts live until exit.
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "face_lookup.h"
#include "font_face.h"

namespace Palvento::platform {

namespace {

FT_Library library = nullptr;
std::vector<std::unique_ptr<fonts::OutlineFont>> fonts_made;  // handle h is fonts_made[h - 1]
std::map<LONGWORD, LONGWORD> current_font;                   // device context -> handle
// An open face is some hundred KiB: a program that prepares its text again and again (each
// INITTEXT asks for a font) would grow without end if each request opened its own.
std::map<std::pair<std::string, int>, FT_Face> faces_open;  // (file, index in file) -> face
using RequestKey = std::tuple<LONGINT, LONGINT, LONGINT, bool, bool>;
std::map<RequestKey, LONGWORD> font_of_request;  // a request already answered -> its handle

RequestKey key_of(const FontRequest& r) {
  return {r.escapement, r.orientation, r.weight <= 0 ? 400 : r.weight, r.italic != 0, r.underline != 0};
}

// The scalable face at `index` of `file`, opened on first use; nullptr if it cannot be.
FT_Face shared_face(const char* file, int index) {
  auto key = std::make_pair(std::string(file), index);
  auto it = faces_open.find(key);
  if (it != faces_open.end()) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(library, file, index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  faces_open.emplace(std::move(key), face);
  return face;
}

bool library_ready() {
  if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
  return library != nullptr;
}

}  // namespace

LONGWORD create_font(const FontRequest& request) {
  // The same request always chooses the same face and synthesis: answer it with the same font.
  auto known = font_of_request.find(key_of(request));
  if (known != font_of_request.end()) return known->second;
  if (!library_ready()) return 0;
  fonts::face_match found;
  if (!fonts::find_sans_face(request.weight, request.italic != 0, found)) return 0;
  FT_Face face = shared_face(found.file.c_str(), found.index);
  if (!face) return 0;
  auto font = std::make_unique<fonts::OutlineFont>();
  font->face = face;
  font->file = found.file;
  font->request = request;
  font->embolden = found.embolden;
  font->transformed = found.transformed;
  font->matrix = {0x10000, 0, 0, 0x10000};
  if (found.transformed) {
    font->matrix.xx = static_cast<FT_Fixed>(found.matrix[0] * 0x10000);
    font->matrix.xy = static_cast<FT_Fixed>(found.matrix[1] * 0x10000);
    font->matrix.yx = static_cast<FT_Fixed>(found.matrix[2] * 0x10000);
    font->matrix.yy = static_cast<FT_Fixed>(found.matrix[3] * 0x10000);
  }
  fonts_made.push_back(std::move(font));
  const LONGWORD handle = static_cast<LONGWORD>(fonts_made.size());
  font_of_request[key_of(request)] = handle;
  return handle;
}

void select_font(LONGWORD dc, LONGWORD font) {
  if (font >= 1 && font <= fonts_made.size()) current_font[dc] = font;
}

size_t open_face_count() { return faces_open.size(); }

std::string font_file(LONGWORD font) {
  if (font < 1 || font > fonts_made.size()) return {};
  return fonts_made[font - 1]->file;
}

namespace fonts {

const OutlineFont* font_of(LONGWORD dc) {
  auto it = current_font.find(dc);
  return it == current_font.end() ? nullptr : fonts_made[it->second - 1].get();
}

}  // namespace fonts

}  // namespace Palvento::platform
