// Fatal stops: range check, overflow, conversion and input/output errors, plus the
// controlled program end used by the window error boxes. Only the program entry catches them.
#pragma once
#include <stdexcept>
#include <string>

namespace Palvento {

// A stop the program cannot recover from; the entry writes what() on one line and exits non-zero.
struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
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

// Exit code of the entry after a fatal stop.
constexpr int FATAL_EXIT_CODE = 2;

// Runs the program body: fatal stops, and running out of memory (std::bad_alloc), become one
// line on stderr and FATAL_EXIT_CODE, ProgramExit becomes its code. `program` is the name written before the message.
int run_program(const char* program, int (*body)());

}  // namespace Palvento
