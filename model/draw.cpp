// Model drawing: texture binding by the image name's ending (tested at every call), the
// placement, and the eight lists in kind order.
#include <palvento/model/draw.h>

#include <GL/gl.h>

#include <palvento/model/modeltable.h>
#include <palvento/io/files.h>
#include <palvento/io/valuefile.h>

namespace VORM_Model {

using namespace Palvento;

void PUTMODELVORM(LONGINT NUM) {
  TGLPRIMITIVEMODEL& m = VORMMDL[NUM];
  const PCHAR image = IMAGEMDLVORM[NUM];
  const std::string name = image ? image : "";
  if (platform::file_exists(name)) {
    if (READEXT(name) == "BMP") glBindTexture(GL_TEXTURE_2D, TEXTUREMDLVORM[NUM]);
    if (READEXT(name) == "TGA") glBindTexture(GL_TEXTURE_2D, TEXTUREMDLVORMTGA[NUM].TEXID);
    if (READEXT(name) == "PCX") glBindTexture(GL_TEXTURE_2D, TEXTUREMDLVORMPCX[NUM]);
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
