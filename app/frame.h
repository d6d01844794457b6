// One frame of the showcase: the turntable with the shown variant, its label, the two arrow
// squares, the carousel step and the picking that sets the next frame's hover and press.
#pragma once
#include <palvento/core/checked.h>
#include <palvento/core/types.h>

// Current variant 0..3; -1 or 4 for one frame after a step past an end.
inline Palvento::LONGINT SELOBJ = 0;
inline Palvento::SINGLE ROTOBJ = 0;  // turntable angle in degrees, never wrapped
// Hover and press per arrow: index 1 the left arrow, 2 the right one (3..5 unused).
inline Palvento::CheckedArray<Palvento::BOOLEAN, 1, 5> OVER = {};
inline Palvento::CheckedArray<Palvento::BOOLEAN, 1, 5> CLICK = {};

// The labels of the variants, as stored (blanks included): they are drawn from one fixed
// point and centred by their leading blanks.
inline const char* const VARIANT_LABELS[4] = {"  Vuvi Vevuvoda", "     Zera ZE ", "   Ravi Ruzerud",
                                              "  Duzu radizavuv"};

void OPENGL_DRAW();
// One whole frame of the entry's loop: clear, the message pump, OPENGL_DRAW, the swap.
void showcase_frame();
// The same frame with PUT_CAR drawing the car on the turntable in place of the shown variant
// (a benchmark's peer draws its own copy of the car in the showcase's frame).
void draw_frame(void (*put_car)());
// Asks for the hover and press picks of this frame's mouse positions under the current matrix
// and viewport. They run when the next frame begins (finish_picks), and only when one of those
// inputs has changed since the picks OVER and CLICK hold: the pick list never changes.
void OBJSELECTON();
// Runs the picks OBJSELECTON asked for, if any are waiting: OVER and CLICK then hold them.
void finish_picks();
// The next frame is the first of a newly built scene: the textures the scene kept back go up
// when the frame after it begins.
void first_frame_next();
