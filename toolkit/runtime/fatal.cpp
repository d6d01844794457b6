// Raising the fatal stops, and the entry wrapper that reports them.
#include "runtime/fatal.h"

#include <cstdio>

namespace Palvento {

void range_check_error() { throw RangeCheckError(); }

void overflow_error() { throw OverflowError(); }

int run_program(const char* program, int (*body)()) {
  try {
    return body();
  } catch (const ProgramExit& e) {
    return e.code;
  } catch (const FatalError& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return FATAL_EXIT_CODE;
  }
}

}  // namespace Palvento
