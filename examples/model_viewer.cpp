// An author's viewer for one .vorm model (examples/model_viewer/viewer.cpp holds it).
// Usage: example_model_viewer MODEL [IMAGE] [--frames N]
//   MODEL, IMAGE  file names (backslashes or slashes); IMAGE is a BMP, TGA or PCX file
//   --frames N    quit after N frames (for scripted screenshots); Escape quits too
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model_viewer/viewer.h"

int main(int argc, char** argv) {
  const char* model = nullptr;
  const char* image = nullptr;
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    char* end = nullptr;
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc && (frames = std::strtol(argv[i + 1], &end, 10), *end == 0)) {
      ++i;
    } else if (argv[i][0] == '-' || (model && image)) {
      model = nullptr;
      break;
    } else if (!model) {
      model = argv[i];
    } else {
      image = argv[i];
    }
  }
  if (!model) {
    std::fprintf(stderr, "usage: %s MODEL [IMAGE] [--frames N]\n", argv[0]);
    return 2;
  }
  return view_model("model_viewer", model, image, frames);
}
