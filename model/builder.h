// The model builder: one loaded slot compiled into eight display lists, one per primitive kind,
// within a bound on the vertices one model may hold.
#pragma once
#include <palvento/core/types.h>

namespace VORM_Model {

// The most vertices the lists of one model may hold (both sides of every element counted; an
// empty strip counts one). Measured with Mesa's software driver, a list holds about 46 bytes
// per vertex and builds 5 million vertices a second: the showcase with a wheel at the bound
// (built for its four cars) grew by 365 MB and started 1.5 s later. The showcase's largest
// model (the body) has 2,408 vertices, so every sensible model fits hundreds of times over. Without a bound a 706-byte file (a torus of 10,000 x 10,000 segments) asks for
// 200 million vertices and gigabytes of list, and a semisphere can ask for 2^31 bands.
constexpr long long MAX_MODEL_VERTICES = 2'000'000;

// The vertices BUILDMODELVORM would give slot NUM, counted from the elements' values without
// emitting anything. Stops, naming the model's file, the element and the limit, at the first
// element that takes the model over MAX_MODEL_VERTICES, and, naming the element, when an
// element's segment bounds overflow.
long long model_vertex_count(Palvento::LONGINT NUM);

// Compiles slot NUM (0..150) into eight fresh lists stored in the slot's list fields. Needs the
// window's OpenGL context (stops without a current one). The model is measured first
// (model_vertex_count): one over the bound stops before any list is begun. An element whose
// values take a coordinate beyond single precision stops too, naming it: nothing infinite or
// NaN reaches OpenGL.
void BUILDMODELVORM(Palvento::LONGINT NUM);

// Issues every element frame of slot NUM at once, in kind order, without compiling lists:
// what the eight lists of a build replay (for comparisons and debugging).
void emit_model_immediate(Palvento::LONGINT NUM);

}  // namespace VORM_Model
