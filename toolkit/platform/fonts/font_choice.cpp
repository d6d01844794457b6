// Font creation and selection: fontconfig chooses the sans face for the requested weight and
// slant, FreeType opens it; fonts and the device contexts' current fonts live until exit.
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>

#include "platform/fonts/font_face.h"

namespace Palvento::platform {

namespace {

FT_Library library = nullptr;
std::vector<std::unique_ptr<fonts::OutlineFont>> fonts_made;  // handle h is fonts_made[h - 1]
std::map<LONGWORD, LONGWORD> current_font;                   // device context -> handle

bool libraries_ready() {
  if (!library && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    return false;
  }
  return FcInit() == FcTrue;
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
  if (!libraries_ready()) return 0;
  FcPattern* found = match_face(request);
  if (!found) return 0;
  FcChar8* file = nullptr;
  int index = 0;
  LONGWORD handle = 0;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    FT_Face face = nullptr;
    if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) == 0) {
      if (FT_IS_SCALABLE(face)) {
        auto font = std::make_unique<fonts::OutlineFont>();
        font->face = face;
        font->file = reinterpret_cast<const char*>(file);
        font->request = request;
        take_synthesis(found, *font);
        fonts_made.push_back(std::move(font));
        handle = static_cast<LONGWORD>(fonts_made.size());
      } else {
        FT_Done_Face(face);
      }
    }
  }
  FcPatternDestroy(found);
  return handle;
}

void select_font(LONGWORD dc, LONGWORD font) {
  if (font >= 1 && font <= fonts_made.size()) current_font[dc] = font;
}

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
