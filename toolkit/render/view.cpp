// View set-up and render state. Each routine is a fixed sequence of OpenGL calls; the order
// matters (matrix mode changes bracket the loads).
#include <palvento/render/view.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <palvento/core/window_globals.h>

namespace Palvento {

void OPENGL_INIT(REAL DEPTH, REAL A, REAL R, REAL G, REAL B) {
  glClearColor(static_cast<GLfloat>(R), static_cast<GLfloat>(G), static_cast<GLfloat>(B),
               static_cast<GLfloat>(A));
  glViewport(0, 0, WIDTH, HEIGHT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Aspect in floating point: 800 x 600 gives 4/3, not 1.
  gluPerspective(45.0, static_cast<double>(WIDTH) / static_cast<double>(HEIGHT), 0.1, DEPTH);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearDepth(DEPTH);  // clamped to 0..1 by OpenGL: any far plane >= 1 clears to the far value
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // additive; elements that blend switch it on themselves
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_AUTO_NORMAL);
  glEnable(GL_NORMALIZE);  // scaled elements and non-unit emitter normals rely on it
}

void OPENGL_I2D(REAL A, REAL R, REAL G, REAL B) {
  glClearColor(static_cast<GLfloat>(R), static_cast<GLfloat>(G), static_cast<GLfloat>(B),
               static_cast<GLfloat>(A));
  glViewport(0, 0, WIDTH, HEIGHT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The products are 32-bit integers, divided in floating point.
  const LONGINT top2 = checked_mul<LONGINT>(2, HEIGHT);
  const LONGINT bottom2 = checked_mul<LONGINT>(-2, HEIGHT);
  glOrtho(-2.0, 2.0, static_cast<double>(bottom2) / WIDTH, static_cast<double>(top2) / WIDTH, -2.0,
          2.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_NORMALIZE);
}

void SETGLREFRACTIVE() {
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
}

void SETGLSPRITE() {
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.4f);
}

// Restores more than SETGLSPRITE changed: blending off and depth writes on, whatever they were.
void SETGLSPRITEOFF() {
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
}

void SETGLLIGHT(LONGWORD NLIGHT, SINGLE L0, SINGLE L1, SINGLE L2, SINGLE L3) {
  glEnable(GL_LIGHTING);
  glLightfv(NLIGHT, GL_AMBIENT, AMBIENTLIGHT.data());
  glLightfv(NLIGHT, GL_DIFFUSE, DIFFUSELIGHT.data());
  glLightfv(NLIGHT, GL_SPECULAR, SPECULARLIGHT.data());
  glEnable(NLIGHT);
  LIGHTPOSITION[0] = L0;
  LIGHTPOSITION[1] = L1;
  LIGHTPOSITION[2] = L2;
  LIGHTPOSITION[3] = L3;
  glLightfv(NLIGHT, GL_POSITION, LIGHTPOSITION.data());
}

// The light keeps its colours; the marker point and its normal stay as current state.
void PUTGLPOINTLIGHT(LONGWORD NLIGHT, SINGLE SIZE, SINGLE LX, SINGLE LY, SINGLE LZ, SINGLE LVAL) {
  LIGHTPOSITION[0] = LX;
  LIGHTPOSITION[1] = LY;
  LIGHTPOSITION[2] = LZ;
  LIGHTPOSITION[3] = LVAL;
  glLightfv(NLIGHT, GL_POSITION, LIGHTPOSITION.data());
  glPointSize(SIZE);
  glBegin(GL_POINTS);
  glNormal3f(0.0f, 0.0f, 1.0f);
  glVertex3f(LX, LY, LZ);
  glEnd();
}

void TEXTUREON() { glEnable(GL_TEXTURE_2D); }

void TEXTUREOFF() { glDisable(GL_TEXTURE_2D); }

}  // namespace Palvento
