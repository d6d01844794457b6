// Model drawing: texture binding by the image name's ending (tested at every call), the
// placement, and the eight lists in kind order.
#include <palvento/model/draw.h>

#include <GL/gl.h>

#include <cstring>

#include <palvento/model/modeltable.h>
#include <palvento/io/files.h>
#include <palvento/core/checked.h>

namespace VORM_Model {

using namespace Palvento;

namespace {

// Whether the name's last three characters, upper-cased, are EXT (READEXT's test, made on the
// name in place: drawing runs every frame and makes no copies).
bool ends_with(const char* name, size_t length, const char (&EXT)[4]) {
  for (size_t i = 0; i < 3; ++i) {
    char c = name[length - 3 + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != EXT[i]) return false;
  }
  return true;
}

}  // namespace

void PUTMODELVORM(LONGINT NUM) {
  TGLPRIMITIVEMODEL& m = VORMMDL[NUM];
  const PCHAR image = IMAGEMDLVORM[NUM];
  if (platform::file_exists(image)) {
    const size_t length = std::strlen(image);
    if (length < 3) range_check_error();  // as READEXT stops on such a name
    if (ends_with(image, length, "BMP")) glBindTexture(GL_TEXTURE_2D, TEXTUREMDLVORM[NUM]);
    if (ends_with(image, length, "TGA")) glBindTexture(GL_TEXTURE_2D, TEXTUREMDLVORMTGA[NUM].TEXID);
    if (ends_with(image, length, "PCX")) glBindTexture(GL_TEXTURE_2D, TEXTUREMDLVORMPCX[NUM]);
  }
  glPushMatrix();
  const TGLCONRECTION& p = m.CONRECTION;
  glTranslatef(p.X, p.Y, p.Z);
  // One factor that is not positive (or not a number) drops all three: never a mirror.
  if (p.SX > 0 && p.SY > 0 && p.SZ > 0) glScalef(p.SX, p.SY, p.SZ);
  else glScalef(1, 1, 1);
  glCallList(m.TRIANGLE.TRIANGLE);
  glCallList(m.QUAD.QUAD);
  glCallList(m.CUBE.CUBE);
  glCallList(m.JOINTTUBE.JOINTTUBE);
  glCallList(m.MORPHTUBE.MORPHTUBE);
  glCallList(m.SEMISPHERE.SEMISPHERE);
  glCallList(m.SPHERE.SPHERE);
  glCallList(m.TORUS.TORUS);
  glPopMatrix();
}

}  // namespace VORM_Model
