// The small car's measures (model units, y up, length along x with the front at -x, the
// left side at +z) and where each part takes its colour in the three texture atlases.
// The models and the images are both made from these numbers, so they stay in step.
#pragma once

namespace showcase_data::car {

// ---- Measures ---------------------------------------------------------------------------
// Wheels: centres at y = 0, axles at x = +/-14.5; the tyre's outer radius 3.6 is drawn
// scaled by 1.1, so the ground is at y = -3.96.
constexpr double AXLE = 14.5;
constexpr double TYRE_TUBE = 1.05, TYRE_RING = 2.55;  // outer radius 3.6
constexpr double TYRE_Z = -0.55, TYRE_WIDTH_SCALE = 1.3;
constexpr double HUB_R = 1.9;

// Lower body: a box with rounded vertical and top edges.
constexpr double FRONT = -18.8, REAR = 19.8, SIDE = 10.0;
constexpr double SILL = -2.2;   // underside
constexpr double BELT = 7.0;    // flat top: bonnet, boot, shoulders
constexpr double EDGE_R = 1.8;  // radius of the rounded edges
constexpr double SHOULDER = BELT - EDGE_R;
constexpr double CORNER_XF = FRONT + EDGE_R, CORNER_XR = REAR - EDGE_R, CORNER_Z = SIDE - EDGE_R;
constexpr double ARCH_R = 4.6;

// Doors: hinged at their front edge, x = -9.21, skin at z = +/-10.21.
constexpr double HINGE_X = -9.21, HINGE_Z = 10.21;
constexpr double DOOR_LENGTH = 12.8, DOOR_BOTTOM = -1.6, DOOR_THICK = 0.6;
constexpr double DOOR_END = HINGE_X + DOOR_LENGTH;

// Greenhouse: side glass leaning in from z = 8.0 at the belt to 7.05 under the roof.
constexpr double GLASS_LOW_Z = 8.0, GLASS_TOP = 12.8, GLASS_TOP_Z = 7.05;
constexpr double SCREEN_BASE_X = -8.2, SCREEN_TOP_X = -5.0;  // windscreen foot and head
constexpr double BACKLIGHT_BASE_X = 17.0, BACKLIGHT_TOP_X = 14.8;
constexpr double B_PILLAR_X = 3.8, VENT_X = -5.0;
inline double glass_z(double y) {
  return GLASS_LOW_Z - (y - BELT) * (GLASS_LOW_Z - GLASS_TOP_Z) / (GLASS_TOP - BELT);
}

// Roof: flat top with rounded edges over the glass.
constexpr double ROOF_R = 0.8, ROOF_AXIS_Y = GLASS_TOP, ROOF_TOP = GLASS_TOP + ROOF_R;
constexpr double ROOF_XF = SCREEN_TOP_X + ROOF_R, ROOF_XR = BACKLIGHT_TOP_X - ROOF_R, ROOF_Z = 6.2;

// Bumpers: drawn at x = -19.5 and +20.5; the bar runs at y = 0.3.
constexpr double BUMPER_Y = 0.3, BUMPER_R = 0.5;

// ---- Body image (BMP, 256 x 256) -----------------------------------------------------------
// Large cells, each mapped across one face: (u0, v0, u1, v1).
struct Cell {
  double u0, v0, u1, v1;
};
constexpr double PX = 1.0 / 256;  // one texel; cells are inset by one so filtering stays inside
constexpr Cell BONNET{0 + PX, 0.75 + PX, 0.5 - PX, 1 - PX};        // x -17 .. -8.2 by z +8.2 .. -8.2
constexpr Cell ROOF{0.5 + PX, 0.75 + PX, 1 - PX, 1 - PX};          // x -5 .. 14.8 by z +7 .. -7
constexpr Cell FRONT_FACE{0 + PX, 0.5 + PX, 0.5 - PX, 0.75 - PX};  // z -8.2 .. 8.2 by y sill .. shoulder
constexpr Cell REAR_FACE{0.5 + PX, 0.5 + PX, 1 - PX, 0.75 - PX};   // z +8.2 .. -8.2 by y sill .. shoulder
constexpr double BONNET_X0 = CORNER_XF, BONNET_X1 = SCREEN_BASE_X, BONNET_Z = CORNER_Z;
constexpr double ROOF_X0 = SCREEN_TOP_X, ROOF_X1 = BACKLIGHT_TOP_X, ROOF_ZE = ROOF_Z + ROOF_R;
// Number plate, on the rear face (and on the front bumper): z +/-2.6, y 1.0 .. 2.6.
constexpr double PLATE_Z = 2.6, PLATE_Y0 = 1.0, PLATE_Y1 = 2.6;

// One-colour swatches: 64 x 64 cells in the lower half; the element samples the centre.
struct Swatch {
  double u, v;
};
constexpr Swatch swatch(int col, int row) { return {(col + 0.5) / 4, (row + 0.5) / 4}; }
namespace body {
constexpr Swatch PAINT = swatch(0, 1), ROOF_PAINT = swatch(1, 1), CHROME = swatch(2, 1), BLACK = swatch(3, 1);
constexpr Swatch INTERIOR = swatch(0, 0), LAMP = swatch(1, 0), TAIL = swatch(2, 0), AMBER = swatch(3, 0);
}  // namespace body

// ---- Door-and-window image (TGA, 256 x 256, with alpha) --------------------------------------
constexpr Cell DOOR_SKIN{0 + PX, 0.5 + PX, 1 - PX, 1 - PX};  // x hinge .. end by y bottom .. shoulder
constexpr Cell GLASS{0 + PX, 0.25 + PX, 0.5 - PX, 0.5 - PX};
namespace door {
constexpr Swatch PAINT = swatch(2, 1), INTERIOR = swatch(3, 1);
constexpr Swatch CHROME = swatch(0, 0), BLACK = swatch(1, 0), ROOF_PAINT = swatch(2, 0),
                 MIRROR = swatch(3, 0);
}  // namespace door

// ---- Wheel image (TGA, 256 x 256) -----------------------------------------------------------
// The wheel seen face on, wheel radius WHEEL_W at the image's edge; two swatches in the corners.
constexpr double WHEEL_W = 4.0;
namespace wheel {
constexpr Swatch CHROME{12.0 / 256, 12.0 / 256}, NUT{244.0 / 256, 12.0 / 256};
}

}  // namespace showcase_data::car
