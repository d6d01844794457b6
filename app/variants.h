// The four car variants: one loader and one drawer each (files Mini00*.cpp), their images and
// layouts, and the table of them in carousel order.
#pragma once
#include "carpieces.h"
#include <palvento/core/types.h>

// Slot bases of the variants.
constexpr Palvento::LONGINT MINI00_BASE = 0;
constexpr Palvento::LONGINT MINI00A_BASE = 7;
constexpr Palvento::LONGINT MINI00B_BASE = 14;
constexpr Palvento::LONGINT MINI00C_BASE = 21;

void MINI00_();
void MINI00();
void MINI00A_();
void MINI00A();
void MINI00B_();
void MINI00B();
void MINI00C_();
void MINI00C();

extern const CarImages MINI00_IMAGES;
extern const CarImages MINI00A_IMAGES;
extern const CarImages MINI00B_IMAGES;
extern const CarImages MINI00C_IMAGES;

// Variant 3's layout: no left door, no wheel at the front right, tilted bumpers, door and wheels.
extern const CarLayout MINI00B_CAR;

// One variant as the carousel shows it.
struct CarVariant {
  const char* name;  // the variant's files' name: mini00, mini00C, mini00A, mini00B
  Palvento::LONGINT base;
  const CarImages* images;
  const CarLayout* layout;
};

// Indexed by the carousel's variant number (SELOBJ).
inline const CarVariant CAR_VARIANTS[4] = {
    {"mini00", MINI00_BASE, &MINI00_IMAGES, &COMPLETE_CAR},
    {"mini00C", MINI00C_BASE, &MINI00C_IMAGES, &COMPLETE_CAR},
    {"mini00A", MINI00A_BASE, &MINI00A_IMAGES, &COMPLETE_CAR},
    {"mini00B", MINI00B_BASE, &MINI00B_IMAGES, &MINI00B_CAR},
};
