// View set-up and render state. Each routine is a fixed sequence of OpenGL calls; the order
// matters (matrix mode changes bracket the loads).
#include <palvento/render/view.h>

#include <palvento/render/gl_seam.h>

#include <palvento/core/window_globals.h>

namespace Palvento {

void OPENGL_INIT(REAL DEPTH, REAL A, REAL R, REAL G, REAL B) {
  gl->ClearColor(static_cast<GLfloat>(R), static_cast<GLfloat>(G), static_cast<GLfloat>(B),
                 static_cast<GLfloat>(A));
  gl->Viewport(0, 0, WIDTH, HEIGHT);
  gl->MatrixMode(GL_PROJECTION);
  gl->LoadIdentity();
  // Aspect in floating point: 800 x 600 gives 4/3, not 1.
  gl->Perspective(45.0, static_cast<double>(WIDTH) / static_cast<double>(HEIGHT), 0.1, DEPTH);
  gl->MatrixMode(GL_MODELVIEW);
  gl->LoadIdentity();
  gl->ClearDepth(DEPTH);  // clamped to 0..1 by OpenGL: any far plane >= 1 clears to the far value
  gl->Enable(GL_DEPTH_TEST);
  gl->DepthFunc(GL_LEQUAL);
  gl->Color4f(1.0f, 1.0f, 1.0f, 0.5f);
  gl->BlendFunc(GL_SRC_ALPHA, GL_ONE);  // additive; elements that blend switch it on themselves
  gl->LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  gl->Hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  gl->Hint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  gl->Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  gl->Enable(GL_AUTO_NORMAL);
  gl->Enable(GL_NORMALIZE);  // scaled elements and non-unit emitter normals rely on it
}

void OPENGL_I2D(REAL A, REAL R, REAL G, REAL B) {
  gl->ClearColor(static_cast<GLfloat>(R), static_cast<GLfloat>(G), static_cast<GLfloat>(B),
                 static_cast<GLfloat>(A));
  gl->Viewport(0, 0, WIDTH, HEIGHT);
  gl->MatrixMode(GL_PROJECTION);
  gl->LoadIdentity();
  // The products are 32-bit integers, divided in floating point.
  const LONGINT top2 = checked_mul<LONGINT>(2, HEIGHT);
  const LONGINT bottom2 = checked_mul<LONGINT>(-2, HEIGHT);
  gl->Ortho(-2.0, 2.0, static_cast<double>(bottom2) / WIDTH, static_cast<double>(top2) / WIDTH,
            -2.0, 2.0);
  gl->MatrixMode(GL_MODELVIEW);
  gl->LoadIdentity();
  gl->Enable(GL_DEPTH_TEST);
  gl->DepthFunc(GL_LEQUAL);
  gl->Enable(GL_NORMALIZE);
}

void SETGLREFRACTIVE() {
  gl->Enable(GL_CULL_FACE);
  gl->CullFace(GL_BACK);
  gl->FrontFace(GL_CCW);
}

void SETGLSPRITE() {
  gl->Enable(GL_ALPHA_TEST);
  gl->AlphaFunc(GL_GREATER, 0.4f);
}

// Restores more than SETGLSPRITE changed: blending off and depth writes on, whatever they were.
void SETGLSPRITEOFF() {
  gl->DepthMask(GL_TRUE);
  gl->Disable(GL_BLEND);
  gl->Disable(GL_ALPHA_TEST);
}

void SETGLLIGHT(LONGWORD NLIGHT, SINGLE L0, SINGLE L1, SINGLE L2, SINGLE L3) {
  gl->Enable(GL_LIGHTING);
  gl->Lightfv(NLIGHT, GL_AMBIENT, AMBIENTLIGHT.data());
  gl->Lightfv(NLIGHT, GL_DIFFUSE, DIFFUSELIGHT.data());
  gl->Lightfv(NLIGHT, GL_SPECULAR, SPECULARLIGHT.data());
  gl->Enable(NLIGHT);
  LIGHTPOSITION[0] = L0;
  LIGHTPOSITION[1] = L1;
  LIGHTPOSITION[2] = L2;
  LIGHTPOSITION[3] = L3;
  gl->Lightfv(NLIGHT, GL_POSITION, LIGHTPOSITION.data());
}

// The light keeps its colours; the marker point and its normal stay as current state.
void PUTGLPOINTLIGHT(LONGWORD NLIGHT, SINGLE SIZE, SINGLE LX, SINGLE LY, SINGLE LZ, SINGLE LVAL) {
  LIGHTPOSITION[0] = LX;
  LIGHTPOSITION[1] = LY;
  LIGHTPOSITION[2] = LZ;
  LIGHTPOSITION[3] = LVAL;
  gl->Lightfv(NLIGHT, GL_POSITION, LIGHTPOSITION.data());
  gl->PointSize(SIZE);
  gl->Begin(GL_POINTS);
  gl->Normal3f(0.0f, 0.0f, 1.0f);
  gl->Vertex3f(LX, LY, LZ);
  gl->End();
}

void TEXTUREON() { gl->Enable(GL_TEXTURE_2D); }

void TEXTUREOFF() { gl->Disable(GL_TEXTURE_2D); }

}  // namespace Palvento
