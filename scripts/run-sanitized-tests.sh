#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (with leak detection)
# into build-asan/ and runs every test there: unit, GL in an offscreen context, end-to-end
# under Xvfb. Any sanitizer report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_SANITIZE=ON -DPALVENTO_TESTS=ON
cmake --build build-asan
# Leaks are reported for our own code only: the suppressions name the process-lifetime
# allocations of the GL driver, fontconfig and the session bus, each with its reason.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
# Under ctest, LeakSanitizer's own thread-suspending tracer dies with a segmentation fault at the
# exit of a picking test's process, before it scans a single thread (the same binary run from a
# shell passes with the leak check), which would fail the test whatever our code does. Those
# processes run with the address and undefined-behaviour checks but without the leak check; the
# same picking paths keep it in the showcase's end-to-end runs. Everything else runs after them.
ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
  ctest --output-on-failure --timeout 900 -R '^gl\.SELECTOBJID\.' "$@"
ctest --output-on-failure --timeout 900 -E '^gl\.SELECTOBJID\.' "$@"
