// vorm view MODEL [IMAGE]: the author's viewer (the model-viewer example's own code).
#include <cstdlib>

#include <palvento/io/files.h>

#include "cli.h"
#include "model_viewer/viewer.h"

namespace vorm_tool {

int run_view(const args& words) {
  options o;
  std::string error;
  if (!read_options(words, {"--frames"}, {}, o, error)) return usage_error("view", error);
  if (o.words.empty()) return usage_error("view", "no model given");
  if (o.words.size() > 2) return usage_error("view", "one model and at most one image");
  long frames = -1;
  const std::string frames_text = o.value("--frames");
  if (!frames_text.empty()) {
    char* end = nullptr;
    frames = std::strtol(frames_text.c_str(), &end, 10);
    if (*end != 0 || frames < 1) return usage_error("view", "--frames takes a count of frames, not '" + frames_text + "'");
  }
  const std::string& model = o.words[0];
  const std::string image = o.words.size() > 1 ? o.words[1] : "";
  // The viewer would wait for the file to appear (R reads it again); from the tool, a wrong
  // name is a mistake to say at once.
  if (!Palvento::platform::file_exists(model)) return fail("view", EXIT_IO, model + ": no such file (or not a regular file)");
  return view_model("vorm view", model.c_str(), image.c_str(), frames);
}

}  // namespace vorm_tool
