// The four car variants: one loader and one drawer each (files Mini00*.cpp).
#pragma once
#include "types.h"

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
