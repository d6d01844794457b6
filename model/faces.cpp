// Textured triangle and quad emitters of the model elements and their back-side twins.
#include <palvento/model/faces.h>

#include <palvento/render/gl_seam.h>

#include <cmath>

#include <palvento/render/normals.h>

namespace VORM_Model {

using namespace Palvento;

namespace {

void triangle(SINGLE normal_sign, SINGLE TX2, SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2,
              SINGLE Y2, SINGLE Z2, SINGLE X3, SINGLE Y3, SINGLE Z3) {
  // TX2 = 0 (or a TX2 so small that its reciprocal overflows) would hand OpenGL an infinite
  // texture coordinate; the apex then sits over P1 instead.
  SINGLE apex_s = 1.0f / TX2;
  if (!std::isfinite(apex_s)) apex_s = 0.0f;
  gl->Begin(GL_TRIANGLES);
  FINDNORMAL(X1, Y1, Z1, X3, Y3, Z3, X2, Y2, Z2);
  emit_fnormal(normal_sign);
  gl->TexCoord2f(0, 0);
  gl->Vertex3f(X1, Y1, Z1);
  gl->TexCoord2f(1, 0);
  gl->Vertex3f(X3, Y3, Z3);
  gl->TexCoord2f(apex_s, 1);
  gl->Vertex3f(X2, Y2, Z2);
  gl->End();
}

void quad(SINGLE normal_sign, SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2, SINGLE Y2, SINGLE Z2,
          SINGLE X3, SINGLE Y3, SINGLE Z3, SINGLE X4, SINGLE Y4, SINGLE Z4) {
  gl->Begin(GL_QUADS);
  FINDNORMAL(X2, Y2, Z2, X1, Y1, Z1, X3, Y3, Z3);
  emit_fnormal(normal_sign);
  LINEFREE(1, 1, 0, 1, X2, Y2, Z2, X1, Y1, Z1, true);
  LINEFREE(0, 0, 1, 0, X3, Y3, Z3, X4, Y4, Z4, true);
  gl->End();
}

}  // namespace

void TTRIANGOLO_(SINGLE TX2, SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2, SINGLE Y2, SINGLE Z2,
                 SINGLE X3, SINGLE Y3, SINGLE Z3) {
  triangle(1, TX2, X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3);
}

void TTRIANGOLO2_(SINGLE TX2, SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2, SINGLE Y2, SINGLE Z2,
                  SINGLE X3, SINGLE Y3, SINGLE Z3) {
  triangle(-1, TX2, X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3);
}

void QUAD_(SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2, SINGLE Y2, SINGLE Z2, SINGLE X3,
           SINGLE Y3, SINGLE Z3, SINGLE X4, SINGLE Y4, SINGLE Z4) {
  quad(1, X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3, X4, Y4, Z4);
}

void QUAD2_(SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2, SINGLE Y2, SINGLE Z2, SINGLE X3,
            SINGLE Y3, SINGLE Z3, SINGLE X4, SINGLE Y4, SINGLE Z4) {
  quad(-1, X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3, X4, Y4, Z4);
}

}  // namespace VORM_Model
