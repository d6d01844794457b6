// Fatal stops: range check, overflow, conversion and input/output errors, plus the
// controlled program end used by the window error boxes. Only the program entry catches them.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace Palvento {

// A stop the program cannot recover from; the entry writes what() and exits non-zero.
// Readers that know where the stop happened add the place before it leaves them, so what()
// reads "FILE:LINE: FIELD: message", each part present only when known, and one further line
// when a note says why.
struct FatalError : std::runtime_error {
  explicit FatalError(const std::string& message);
  const char* what() const noexcept override { return text.c_str(); }

  std::string message;  // the stop itself, e.g. "\"12 \" is an invalid integer"
  std::string file;     // the data file being read, as its name was given
  long line = 0;        // physical line of that file, from 1; 0 when unknown
  std::string field;    // what was being read, e.g. "TORUS.SIDES[1]"
  std::string note;     // one line more that says why, or empty
  std::string text;     // all of the above as one report, control characters escaped
};

// An index outside its declared bounds, or a value outside its range.
struct RangeCheckError : FatalError {
  RangeCheckError() : FatalError("Range check error") {}
};

// A checked integer operation whose result does not fit.
struct OverflowError : FatalError {
  OverflowError() : FatalError("Arithmetic overflow") {}
};

// Malformed number; the text is the value slice in double quotes and what it is not,
// e.g. "\"12 \" is an invalid integer".
struct ConversionError : FatalError {
  using FatalError::FatalError;
};

// A failed file operation; the text names it and the file.
struct InOutError : FatalError {
  using FatalError::FatalError;
};

// Not an error: ends the program at once with the given exit code (after an error box).
struct ProgramExit {
  int code;
};

// Throws RangeCheckError.
[[noreturn]] void range_check_error();
// Throws OverflowError.
[[noreturn]] void overflow_error();

// Places a stop in a file and a line, names the field being read, or adds the note; each
// replaces what the stop held of it before and rebuilds what().
void locate_stop(FatalError& e, const std::string& file, long line);
void name_stop_field(FatalError& e, const std::string& field);
void add_stop_note(FatalError& e, const std::string& note);

// The text with every control character (and DEL) written as \xHH, so that bytes of a data
// file never reach a terminal raw.
std::string escape_controls(std::string_view text);

// Exit code of the entry after a fatal stop.
constexpr int FATAL_EXIT_CODE = 2;

// Runs the program body: a fatal stop becomes its report on stderr (after "PROGRAM: ") and
// FATAL_EXIT_CODE, running out of memory (std::bad_alloc) one line and FATAL_EXIT_CODE;
// ProgramExit becomes its code. When the program has put desktop message boxes in place, a
// fatal stop's report is also shown in a box captioned "Error".
int run_program(const char* program, int (*body)());

}  // namespace Palvento
