// Selection-mode picking: hit records of one name each, the lowest minimum depth wins.
#include <palvento/render/picking.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <palvento/core/metrics.h>
#include <palvento/core/checked.h>
#include <palvento/core/window_globals.h>

namespace Palvento {

namespace {

// Words of a hit record: name count, minimum depth, maximum depth, the one name.
constexpr int RECORD_WORDS = 4;

}  // namespace

void ADDNAMETOOBJ(LONGINT NAME) {
  glLoadName(static_cast<GLuint>(range_checked(NAME, 0, 0x7FFFFFFF)));
}

LONGINT SELECTOBJID(LONGINT X, LONGINT Y, LONGINT OBJNAME) {
  GLuint list = static_cast<GLuint>(range_checked(OBJNAME, 0, 0x7FFFFFFF));
  CheckedArray<GLuint, 0, 31> buffer{};
  CheckedArray<GLint, 0, 3> viewport{};
  glSelectBuffer(32, buffer.data());
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  // A viewport without area has no pixel under the mouse (and no aspect ratio).
  if (viewport[2] <= 0 || viewport[3] <= 0) return 0;

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glRenderMode(GL_SELECT);
  glLoadIdentity();
  // The viewport spans the outer window; the mouse is measured from the client area's top.
  int frame = FULLSCREEN ? 0 : platform::CAPTION_HEIGHT + 2 * platform::FRAME_HEIGHT;
  gluPickMatrix(X, static_cast<GLdouble>(viewport[3]) - Y - frame, 2.0, 2.0, viewport.data());
  gluPerspective(45.0, static_cast<GLdouble>(viewport[2]) / viewport[3], 0.5, 150.0);
  glMatrixMode(GL_MODELVIEW);
  glInitNames();
  glPushName(0);
  glCallList(list);
  glPopName();
  GLint hits = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);

  // Overflow (-1) counts as no hit.
  if (hits <= 0) return 0;
  GLuint lowest = buffer[1];
  LONGINT result = static_cast<LONGINT>(buffer[3]);
  for (GLint i = 1; i < hits; ++i) {
    if (buffer[RECORD_WORDS * i + 1] < lowest) {
      lowest = buffer[RECORD_WORDS * i + 1];
      result = static_cast<LONGINT>(buffer[RECORD_WORDS * i + 3]);
    }
  }
  return result;
}

}  // namespace Palvento
