// Names from the sources: images after their files, materials after their image and look, and
// text of the system's 8-bit character set as UTF-8 for the scene formats.
#pragma once
#include <string>
#include <vector>

#include <palvento/capture/capture.h>
#include <palvento/export/scene.h>

namespace vorm_export {

// What a scene format can say of a look: its image (-1 none), how alpha is used, the sides.
struct material {
  enum mode_t { OPAQUE, MASK, BLEND };
  int image = -1;
  mode_t mode = OPAQUE;
  float cutoff = 0;           // MASK: drawn where alpha passes `test` against it
  GLenum test = GL_ALWAYS;    // MASK: the alpha test's comparison (GL_GREATER, ...)
  bool double_sided = false;
};

// Two materials a scene format cannot tell apart (a blended cut-out is blended).
bool same_material(const material& a, const material& b);

// The material a batch of a mesh textured by `image` is drawn with.
material material_of(const capture::look& look, int image);

// Index of `m` among `list`, appended when no equal material is there yet.
int material_index(std::vector<material>& list, const material& m);

// One label per image of the scene: its file's name with '.' and anything not a letter, digit,
// '-' or '_' as '_' ("immagini\mini00.bmp" gives "mini00_bmp"), different for different images.
std::vector<std::string> image_labels(const scene& s);

// One name per material, after its image's label and its look ("mini00_bmp_blended",
// "mini00_bmp_cut-out_two-sided", "untextured_opaque"), all different.
std::vector<std::string> material_names(const std::vector<material>& list, const std::vector<std::string>& labels);

// The last part of a file name, after the last '/' or '\'.
std::string file_part(const std::string& name);

// 8-bit text as UTF-8: kept when it already is valid UTF-8 (names typed on this system's command
// line), otherwise read as Windows-1252 (the system's own character set).
std::string utf8_of(const std::string& text);

}  // namespace vorm_export
