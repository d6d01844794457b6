// Raising the fatal stops, and the entry wrapper that reports them.
#include "runtime/fatal.h"

#include <cstdio>
#include <new>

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
  } catch (const std::bad_alloc&) {
    // Running out of memory is a fatal stop like the others, not an abort. The text is a
    // literal: nothing more is allocated to report it.
    std::fprintf(stderr, "%s: Out of memory\n", program);
    return FATAL_EXIT_CODE;
  }
}

}  // namespace Palvento
