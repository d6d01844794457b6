// Message-box recorder for tests.
#include "support/message_boxes.h"

namespace testsupport {

namespace {
// Set by the newest recorder and cleared when any recorder is destroyed.
MessageBoxRecorder* active_recorder = nullptr;

// A null text or caption is recorded as an empty string.
int record_box(const char* text, const char* caption, unsigned style) {
  active_recorder->boxes.push_back({text ? text : "", caption ? caption : "", style});
  return active_recorder->answer;
}
}  // namespace

MessageBoxRecorder::MessageBoxRecorder(int answer) : answer(answer) {
  active_recorder = this;
  // Keeps the handler it replaces so the destructor can put it back.
  previous_ = Palvento::platform::set_message_box_handler(record_box);
}

MessageBoxRecorder::~MessageBoxRecorder() {
  Palvento::platform::set_message_box_handler(previous_);
  active_recorder = nullptr;
}

}  // namespace testsupport
