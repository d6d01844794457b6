// Message boxes in a web page: a question is the browser's confirm dialog (OK answers Yes),
// anything else its alert. Both hold the program until answered, as a modal box does.
#include <emscripten.h>

#include <string>

#include <palvento/core/messagebox.h>
#include <palvento/io/encoding.h>
#include <palvento/winsys/native_backend.h>

namespace Palvento::platform {

namespace {

// The time a dialog stays open is the person's, not the program's: the page keeps its sum.
EM_JS(int, page_confirm, (const char* text), {
  const t0 = performance.now();
  const yes = window.confirm(UTF8ToString(text));
  window.showcaseDialogMs = (window.showcaseDialogMs || 0) + performance.now() - t0;
  return yes ? 1 : 0;
});
EM_JS(void, page_alert, (const char* text), {
  const t0 = performance.now();
  window.alert(UTF8ToString(text));
  window.showcaseDialogMs = (window.showcaseDialogMs || 0) + performance.now() - t0;
});

int page_message_box(const char* text, const char* caption, unsigned style) {
  const std::string utf8_text = cp1252_to_utf8(text);
  if ((style & 0x0F) == MB_YESNO) return page_confirm(utf8_text.c_str()) ? IDYES : IDNO;
  // An alert has no caption of its own: it leads the text.
  const std::string utf8_caption = cp1252_to_utf8(caption);
  page_alert((utf8_caption.empty() ? utf8_text : utf8_caption + "\n\n" + utf8_text).c_str());
  return IDOK;
}

}  // namespace

void use_native_message_boxes() { set_message_box_handler(page_message_box); }

}  // namespace Palvento::platform
