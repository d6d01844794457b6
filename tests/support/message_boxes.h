// Records the message boxes a test provokes and answers them without showing anything.
#pragma once
#include <string>
#include <vector>

#include <palvento/core/messagebox.h>

namespace testsupport {

struct ShownBox {
  std::string text;
  std::string caption;
  unsigned style;
};

// While alive, every box is recorded in `boxes` and answered with `answer`.
struct MessageBoxRecorder {
  explicit MessageBoxRecorder(int answer = Palvento::platform::IDOK);
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  std::vector<ShownBox> boxes;
  int answer;

 private:
  Palvento::platform::MessageBoxHandler previous_;
};

}  // namespace testsupport
