// Font creation and selection: fontconfig chooses the sans face for the requested weight and
// slant, FreeType opens it once for every font that uses it; fonts, faces and the device
// contexts' current fonts live until exit.
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <tuple>
#include <utility>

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

bool libraries_ready() {
  if (!library && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    return false;
  }
  return font_configuration_ready();
}

// The best installed outline face for the request, as the system's font configuration ranks them.
FcPattern* match_face(const FontRequest& request) {
  FcPattern* wanted = FcPatternCreate();
  if (!wanted) return nullptr;
  int weight = request.weight <= 0 ? 400 : request.weight;
  FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(wanted, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(wanted, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(wanted, FC_OUTLINE, FcTrue);
  FcPatternAddBool(wanted, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  return found;
}

// Reads the synthesis the configuration asks for when the face lacks the weight or the slant.
void take_synthesis(FcPattern* found, fonts::OutlineFont& font) {
  FcBool embolden = FcFalse;
  font.embolden = FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden;
  FcMatrix* m = nullptr;
  font.transformed = FcPatternGetMatrix(found, FC_MATRIX, 0, &m) == FcResultMatch && m &&
                     (m->xx != 1 || m->xy != 0 || m->yx != 0 || m->yy != 1);
  font.matrix = {0x10000, 0, 0, 0x10000};
  if (font.transformed) {
    font.matrix.xx = static_cast<FT_Fixed>(m->xx * 0x10000);
    font.matrix.xy = static_cast<FT_Fixed>(m->xy * 0x10000);
    font.matrix.yx = static_cast<FT_Fixed>(m->yx * 0x10000);
    font.matrix.yy = static_cast<FT_Fixed>(m->yy * 0x10000);
  }
}

}  // namespace

LONGWORD create_font(const FontRequest& request) {
  // The same request always chooses the same face and synthesis: answer it with the same font.
  auto known = font_of_request.find(key_of(request));
  if (known != font_of_request.end()) return known->second;
  if (!libraries_ready()) return 0;
  FcPattern* found = match_face(request);
  if (!found) return 0;
  FcChar8* file = nullptr;
  int index = 0;
  LONGWORD handle = 0;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    if (FT_Face face = shared_face(reinterpret_cast<const char*>(file), index)) {
      auto font = std::make_unique<fonts::OutlineFont>();
      font->face = face;
      font->file = reinterpret_cast<const char*>(file);
      font->request = request;
      take_synthesis(found, *font);
      fonts_made.push_back(std::move(font));
      handle = static_cast<LONGWORD>(fonts_made.size());
      font_of_request[key_of(request)] = handle;
    }
  }
  FcPatternDestroy(found);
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
