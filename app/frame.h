// One frame of the showcase: turntable, variant, label, arrows, carousel step and picking.
#pragma once

void OPENGL_DRAW();
