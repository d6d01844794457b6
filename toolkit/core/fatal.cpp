// Raising the fatal stops, placing them in a file, line and field, and the entry wrapper
// that reports them.
#include <palvento/core/fatal.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include <palvento/core/messagebox.h>

namespace Palvento {

namespace {

void compose(FatalError& e) {
  std::string t;
  if (!e.file.empty()) {
    t += e.file;
    if (e.line > 0) t += ":" + std::to_string(e.line);
    t += ": ";
  }
  if (!e.field.empty()) t += e.field + ": ";
  t += e.message;
  t = escape_controls(t);
  if (!e.note.empty()) t += "\n" + escape_controls(e.note);
  e.text = std::move(t);
}

}  // namespace

FatalError::FatalError(const std::string& what) : std::runtime_error(what), message(what) {
  text = escape_controls(what);
}

void range_check_error() { throw RangeCheckError(); }

void overflow_error() { throw OverflowError(); }

void locate_stop(FatalError& e, const std::string& file, long line) {
  e.file = file;
  e.line = line;
  compose(e);
}

void name_stop_field(FatalError& e, const std::string& field) {
  e.field = field;
  compose(e);
}

void add_stop_note(FatalError& e, const std::string& note) {
  e.note = note;
  compose(e);
}

std::string escape_controls(std::string_view text) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      out += "\\x";
      out += HEX[u >> 4];
      out += HEX[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

int run_body(const char* program, int (*body)()) {
  try {
    return body();
  } catch (const ProgramExit& e) {
    return e.code;
  } catch (const FatalError& e) {
    std::string report = std::string(program) + ": " + e.what();
    std::fprintf(stderr, "%s\n", report.c_str());
    std::fflush(stderr);
    // Started from a desktop there is no terminal to read: the same report in a box. Without
    // a display the box is left out quietly, the line above has said it all.
    if (platform::message_box_handler_installed())
      platform::message_box(report.c_str(), "Error", platform::MB_OK | platform::MB_ICONERROR | platform::MB_QUIET_WITHOUT_DESKTOP);
    return FATAL_EXIT_CODE;
  } catch (const std::bad_alloc&) {
    // Running out of memory is a fatal stop like the others, not an abort. The text is a
    // literal: nothing more is allocated to report it.
    std::fprintf(stderr, "%s: Out of memory\n", program);
    return FATAL_EXIT_CODE;
  }
}

}  // namespace

int run_program(const char* program, int (*body)()) {
  const int code = run_body(program, body);
#ifdef __EMSCRIPTEN__
  // In a web page the program is suspended at each buffer swap and resumed by the browser:
  // once resumed, main returns to no caller. The entry ends the process itself, so that the
  // page learns the exit code.
  std::exit(code);
#endif
  return code;
}

}  // namespace Palvento
