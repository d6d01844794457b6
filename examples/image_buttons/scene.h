// The image-button example's scene: the three shaped buttons' images (circle, arrow, star) and
// the model written into a folder, the window with its status bar and the buttons over it, the
// turning model, and the command hook that names the last command in the status bar. The
// example's program shows it on the desktop; the pixel proof renders its frames on both GLs.
#pragma once
#include <filesystem>

namespace image_buttons_example {

constexpr int BUTTON_COUNT = 3;
extern const char* const TITLE;

// Writes the buttons' images (normal, hover, pressed) and the model file into `dir`.
void write_files(const std::filesystem::path& dir);

// Opens the window (menu bar, two-part status bar) on the window-system backend chosen before,
// with the light, the model from `dir` and the buttons, and sets the status text.
void open_scene(const std::filesystem::path& dir);

// A point inside the shape of button `i` (0 circle, 1 arrow, 2 star), in window client
// coordinates.
void point_inside(int i, int& x, int& y);

// The model's frame: placed, turned one degree further each call, drawn.
void draw_frame();

}  // namespace image_buttons_example
