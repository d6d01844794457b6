// Flat textured faces of the model elements: triangles and quads with one normal each, and
// their back-side twins (same vertices and order, normal negated).
#pragma once
#include <palvento/core/types.h>

namespace VORM_Model {

// The toolkit's float type, by its short name.
using Palvento::SINGLE;

// Triangle P1, P2, P3 emitted as P1, P3, P2 with texture (0, 0), (1, 0), (1 / TX2, 1).
// When 1 / TX2 is not finite (TX2 = 0) the apex takes s = 0.
void TTRIANGOLO_(SINGLE TX2, SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2, SINGLE Y2, SINGLE Z2,
                 SINGLE X3, SINGLE Y3, SINGLE Z3);
// The back-side twin of TTRIANGOLO_: the same vertices and order, the normal negated.
void TTRIANGOLO2_(SINGLE TX2, SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2, SINGLE Y2, SINGLE Z2,
                  SINGLE X3, SINGLE Y3, SINGLE Z3);

// Quad with corners top-left P1, top-right P2, bottom-left P3, bottom-right P4 seen from the
// front, emitted as P2, P1, P3, P4 with the whole texture mapped upright once.
void QUAD_(SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2, SINGLE Y2, SINGLE Z2, SINGLE X3,
           SINGLE Y3, SINGLE Z3, SINGLE X4, SINGLE Y4, SINGLE Z4);
// The back-side twin of QUAD_: the same vertices and order, the normal negated.
void QUAD2_(SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2, SINGLE Y2, SINGLE Z2, SINGLE X3,
            SINGLE Y3, SINGLE Z3, SINGLE X4, SINGLE Y4, SINGLE Z4);

}  // namespace VORM_Model
