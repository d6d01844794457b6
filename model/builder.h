// The model builder: one loaded slot compiled into eight display lists, one per primitive kind,
// within a bound on the vertices one model may hold.
#pragma once
#include <string>

#include <palvento/core/types.h>

namespace VORM_Model {

// The most vertices the lists of one model may hold (both sides of every element counted; an
// empty strip counts one). Measured with Mesa's software driver, a list holds about 35 bytes
// per vertex and builds 5 million vertices a second: the showcase with a wheel at the bound
// (built for its four cars) grew by 365 MB and started 1.5 s later. The showcase's largest
// model (the body) has 2,408 vertices, so every sensible model fits hundreds of times over. Without a bound a 706-byte file (a torus of 10,000 x 10,000 segments) asks for
// 200 million vertices and gigabytes of list, and a semisphere can ask for 2^31 bands.
constexpr long long MAX_MODEL_VERTICES = 2'000'000;

// The most vertices the lists of all slots together may hold, whatever each model holds. A
// built vertex stays resident at about 35 bytes here (Mesa's software driver, measured by
// bench/memory_cost.cpp: 69 MB for a torus of 2 million vertices), so the bound keeps the lists
// of a whole program near 280 MB, four models at the per-model bound. Without it, seven small
// files at that bound, loaded into the showcase's 27 slots, ask for 54 million vertices (1.9 GB,
// and a crash inside the driver under a memory cap). The showcase's own scene holds 18,962
// vertices, a quarter of a percent of the bound.
constexpr long long MAX_PROGRAM_VERTICES = 8'000'000;

// The vertices the current lists of every slot hold together (each slot's last build).
long long program_vertex_count();

// Stops, naming slot NUM, the model file FILE, the total and MAX_PROGRAM_VERTICES, when `total`
// (the vertices of all slots once NUM is built) is over the bound. BUILDMODELVORM asks it before
// a list is begun; a program that knows its whole scene ahead may ask it for every slot before
// it builds any.
void require_program_vertices(Palvento::LONGINT NUM, const std::string& FILE, long long total);

// The vertices BUILDMODELVORM would give slot NUM, counted from the elements' values without
// emitting anything. Stops, naming the model's file, the element and the limit, at the first
// element that takes the model over MAX_MODEL_VERTICES, and, naming the element, when an
// element's segment bounds overflow.
long long model_vertex_count(Palvento::LONGINT NUM);

// Compiles slot NUM (0..150) into eight fresh lists stored in the slot's list fields. Needs the
// window's OpenGL context (stops without a current one). The model is measured first
// (model_vertex_count): one over the bound, or one that takes all slots together over
// MAX_PROGRAM_VERTICES, stops before any list is begun. A rebuild of a slot deletes the eight
// lists its previous build made (they are no longer referenced), so rebuilding never grows. An element whose
// values take a coordinate beyond single precision stops too, naming it: nothing infinite or
// NaN reaches OpenGL.
void BUILDMODELVORM(Palvento::LONGINT NUM);

// Issues every element frame of slot NUM at once, in kind order, without compiling lists:
// what the eight lists of a build replay (for comparisons and debugging).
void emit_model_immediate(Palvento::LONGINT NUM);

}  // namespace VORM_Model
