// The sans face for a request as the system's font configuration ranks the installed faces,
// with the synthesis it asks for where the face lacks the weight or the slant.
#include <fontconfig/fontconfig.h>

#include "face_lookup.h"

namespace Palvento::platform::fonts {

namespace {

// Asks for sans-serif at the OpenType weight (0 or less becomes 400) and slant, outline and
// scalable only; nullptr when fontconfig cannot start or allocate, otherwise a pattern the caller
// must destroy.
FcPattern* match(int weight, bool italic) {
  if (FcInit() != FcTrue) return nullptr;
  FcPattern* wanted = FcPatternCreate();
  if (!wanted) return nullptr;
  FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(wanted, FC_WEIGHT, FcWeightFromOpenType(weight <= 0 ? 400 : weight));
  FcPatternAddInteger(wanted, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(wanted, FC_OUTLINE, FcTrue);
  FcPatternAddBool(wanted, FC_SCALABLE, FcTrue);
  // Configuration then default substitution must fill the pattern before FcFontMatch ranks faces.
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  return found;
}

void take_synthesis(FcPattern* found, face_match& out) {
  FcBool embolden = FcFalse;
  out.embolden = FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden;
  FcMatrix* m = nullptr;
  // Only a matrix that differs from identity counts as a shear; otherwise out.matrix stays
  // identity.
  out.transformed = FcPatternGetMatrix(found, FC_MATRIX, 0, &m) == FcResultMatch && m &&
                    (m->xx != 1 || m->xy != 0 || m->yx != 0 || m->yy != 1);
  if (out.transformed) {
    out.matrix[0] = m->xx;
    out.matrix[1] = m->xy;
    out.matrix[2] = m->yx;
    out.matrix[3] = m->yy;
  }
}

}  // namespace

bool find_sans_face(int weight, bool italic, face_match& out) {
  // Reset first so a failed lookup leaves no stale file or synthesis.
  out = face_match{};
  FcPattern* found = match(weight, italic);
  if (!found) return false;
  FcChar8* file = nullptr;
  const bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    // Copied now: the string points into `found`, destroyed below.
    out.file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(found, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
    take_synthesis(found, out);
  }
  FcPatternDestroy(found);
  return ok;
}

// Fontconfig finds the faces itself, so a packed folder is ignored.
void set_packed_font_folder(const std::string&) {}

}  // namespace Palvento::platform::fonts
