// The system's font configuration, loaded on a thread of its own while the window is made, so
// that the first font request (INITTEXT, the status bar's text) finds it ready instead of
// reading and parsing every configuration file then.
#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>
#include <system_error>

#include <palvento/text/outline_font.h>

namespace Palvento::platform {

namespace {

std::once_flag started;
std::future<bool> loading;  // its result: the configuration loaded

}  // namespace

void start_font_configuration() {
  std::call_once(started, [] {
    try {
      loading = std::async(std::launch::async, [] { return FcInit() == FcTrue; });
    } catch (const std::system_error&) {
      // No thread to spare: the first request loads it, as without this.
    }
  });
}

bool font_configuration_ready() {
  if (loading.valid()) loading.wait();
  // Loaded already: answers at once; not started or failed: tries now.
  return FcInit() == FcTrue;
}

}  // namespace Palvento::platform
