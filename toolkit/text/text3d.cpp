// Drawing and releasing the outline-text lists (INITTEXT, which needs the glyph service, has
// its own file so that drawing links without it).
#include <palvento/text/text3d.h>

#include <GL/gl.h>

#include <cmath>

namespace Palvento {

void PUTGLTEXT3D(SINGLE X, SINGLE Y, SINGLE Z, SINGLE SIZE, std::string_view TEXT) {
  if (TEXT.empty()) return;
  // Without lists, code c would call whatever list happens to be named c.
  if (BASE == 0) return;
  // The origin is given in the caller's frame and placed in the scaled one, so a size of 0 (or
  // one so small the offset overflows) has no placement: such text draws nothing.
  SINGLE tx = X / SIZE, ty = Y / SIZE, tz = Z / SIZE;
  if (!std::isfinite(SIZE) || SIZE == 0 || !std::isfinite(tx) || !std::isfinite(ty) ||
      !std::isfinite(tz))
    return;
  GLsizei count = static_cast<GLsizei>(range_checked(static_cast<long long>(TEXT.size()), 1,
                                                      0x7FFFFFFF));
  glPushMatrix();
  glScalef(SIZE, SIZE, SIZE);
  glTranslatef(tx, ty, tz);
  glPushAttrib(GL_LIST_BIT);
  glListBase(BASE);
  glCallLists(count, GL_UNSIGNED_BYTE, TEXT.data());
  glPopAttrib();
  glPopMatrix();
}

void DELETEGLTEXT() {
  // Once released the names may be handed out again to other lists: forget them, so that
  // neither drawing nor a second release can reach those.
  if (BASE == 0) return;
  glDeleteLists(BASE, 256);
  BASE = 0;
}

}  // namespace Palvento
