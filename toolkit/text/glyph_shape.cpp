// Glyph shapes: a Windows-1252 code looked up in the face, its FreeType outline thickened or
// slanted as the font asks, curves flattened, in ems, with the underline bar and the rotation.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <palvento/io/encoding.h>
#include "font_face.h"
#include FT_OUTLINE_H

namespace Palvento::platform::fonts {

namespace {

// A curve is split into at most this many chords, whatever the tolerance.
constexpr int MAX_CHORDS = 64;

// Collects the contours of one outline in font units while FreeType walks it.
struct Flattener {
  double tolerance;  // font units
  std::vector<std::vector<ContourPoint>> contours;

  void add(double x, double y, bool smooth) {
    auto& c = contours.back();
    if (!c.empty() && c.back().x == x && c.back().y == y) return;
    c.push_back({x, y, smooth});
  }
  const ContourPoint& last() const { return contours.back().back(); }
};

int chords_for(double bend, double factor, double tolerance) {
  double n = std::ceil(std::sqrt(factor * bend / tolerance));
  if (!(n >= 1)) return 1;
  return n > MAX_CHORDS ? MAX_CHORDS : static_cast<int>(n);
}

int move_to(const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  f->contours.emplace_back();
  f->add(to->x, to->y, false);
  return 0;
}

int line_to(const FT_Vector* to, void* user) {
  static_cast<Flattener*>(user)->add(to->x, to->y, false);
  return 0;
}

// A quadratic strays from a chord of parameter step 1/n by at most |p0 - 2c + p1| / (4 n^2).
int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  double x0 = f->last().x, y0 = f->last().y;
  double bend = std::hypot(x0 - 2.0 * control->x + to->x, y0 - 2.0 * control->y + to->y);
  int n = chords_for(bend, 0.25, f->tolerance);
  for (int k = 1; k < n; ++k) {
    double t = static_cast<double>(k) / n, s = 1 - t;
    f->add(s * s * x0 + 2 * s * t * control->x + t * t * to->x,
           s * s * y0 + 2 * s * t * control->y + t * t * to->y, true);
  }
  f->add(to->x, to->y, false);
  return 0;
}

// A cubic's second derivative is at most 6 times its larger second difference, so a chord of
// step 1/n strays by at most 0.75 * that difference / n^2.
int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  double x0 = f->last().x, y0 = f->last().y;
  double bend = std::max(std::hypot(x0 - 2.0 * c1->x + c2->x, y0 - 2.0 * c1->y + c2->y),
                         std::hypot(c1->x - 2.0 * c2->x + to->x, c1->y - 2.0 * c2->y + to->y));
  int n = chords_for(bend, 0.75, f->tolerance);
  for (int k = 1; k < n; ++k) {
    double t = static_cast<double>(k) / n, s = 1 - t;
    double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    f->add(a * x0 + b * c1->x + c * c2->x + d * to->x, a * y0 + b * c1->y + c * c2->y + d * to->y,
           true);
  }
  f->add(to->x, to->y, false);
  return 0;
}

// Drops the closing point that repeats the first, and contours too small to enclose anything.
void tidy(std::vector<std::vector<ContourPoint>>& contours) {
  std::vector<std::vector<ContourPoint>> kept;
  for (auto& c : contours) {
    while (c.size() > 1 && c.back().x == c.front().x && c.back().y == c.front().y) c.pop_back();
    if (c.size() >= 3) kept.push_back(std::move(c));
  }
  contours = std::move(kept);
}

// The outline of the glyph for `code` after the font's thickening and slant; false if none.
bool load_outline(const OutlineFont& font, uint8_t code, FT_Vector& advance) {
  // Control characters have no shape; the face's missing-glyph box stands for anything else
  // it lacks.
  char32_t cp = cp1252_to_unicode(code);
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
  FT_Face face = font.face;
  FT_UInt index = FT_Get_Char_Index(face, cp);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  advance = slot->advance;
  if (font.embolden) {
    FT_Pos strength = face->units_per_EM / 24;
    FT_Outline_EmboldenXY(&slot->outline, strength, strength);
    advance.x += strength;
  }
  if (font.transformed) {
    FT_Outline_Transform(&slot->outline, &font.matrix);
    FT_Vector_Transform(&advance, &font.matrix);
  }
  return true;
}

// The bar under the glyph, its advance wide, from the face's own underline metrics.
std::vector<ContourPoint> underline_bar(FT_Face face, double advance, double em) {
  double thickness = face->underline_thickness > 0 ? face->underline_thickness / em : 0.05;
  double centre = face->underline_thickness > 0 ? face->underline_position / em : -0.1;
  double low = centre - thickness / 2, high = centre + thickness / 2;
  // Up the left side first: the bar stays on the right, as every contour here.
  return {{0, low, false}, {0, high, false}, {advance, high, false}, {advance, low, false}};
}

void rotate(GlyphShape& shape, double orientation_deg, double escapement_deg) {
  double a = orientation_deg * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  for (auto& contour : shape.contours)
    for (auto& p : contour) p = {c * p.x - s * p.y, s * p.x + c * p.y, p.smooth};
  double e = escapement_deg * std::numbers::pi / 180, length = shape.advance_x;
  shape.advance_x = length * std::cos(e);
  shape.advance_y = length * std::sin(e);
}

}  // namespace

GlyphShape glyph_shape(const OutlineFont& font, uint8_t code, double tolerance) {
  GlyphShape shape;
  FT_Vector advance{};
  if (!load_outline(font, code, advance)) return shape;
  FT_Outline& outline = font.face->glyph->outline;
  double em = font.face->units_per_EM;

  Flattener flat{tolerance * em, {}};
  const FT_Outline_Funcs walk{move_to, line_to, conic_to, cubic_to, 0, 0};
  FT_Outline_Decompose(&outline, &walk, &flat);
  tidy(flat.contours);
  // FreeType keeps the fill on the right of TrueType contours and on the left of PostScript ones.
  bool fill_left = FT_Outline_Get_Orientation(&outline) == FT_ORIENTATION_FILL_LEFT;
  for (auto& contour : flat.contours) {
    for (auto& p : contour) p = {p.x / em, p.y / em, p.smooth};
    if (fill_left) std::reverse(contour.begin(), contour.end());
  }
  shape.contours = std::move(flat.contours);
  shape.even_odd = (outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
  shape.advance_x = advance.x / em;
  if (font.request.underline && shape.advance_x > 0)
    shape.contours.push_back(underline_bar(font.face, shape.advance_x, em));
  rotate(shape, font.request.orientation / 10.0, font.request.escapement / 10.0);
  return shape;
}

}  // namespace Palvento::platform::fonts
