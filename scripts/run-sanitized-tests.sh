#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (with leak detection)
# into build-asan/ and runs every test there: unit, GL in an offscreen context, end-to-end
# under Xvfb; then the same on the portable GL layer over OpenGL ES (build-asan-es/,
# -DPALVENTO_GL=es), whose pixel proof compares with build-asan's frames. Any sanitizer report
# fails the test that caused it. Arguments go to both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_SANITIZE=ON -DPALVENTO_TESTS=ON
cmake --build build-asan
cmake -S . -B build-asan-es -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_SANITIZE=ON -DPALVENTO_TESTS=ON \
      -DPALVENTO_GL=es -DPALVENTO_SYSTEM_GL_BUILD="$PWD/build-asan"
cmake --build build-asan-es
# Leaks are reported for our own code only: the suppressions name the process-lifetime
# allocations of the GL driver, fontconfig and the session bus, each with its reason.
# intercept_tls_get_addr=0: the sanitizer runtime tells glibc's dynamic thread-local blocks
# apart by an address test that some blocks of the loaded GL driver pass by chance; it then
# records a range that is no memory at all, and the leak check's thread-suspending tracer dies
# reading it at exit (whether it does depends on the process's address layout, so it came and
# went with the environment). Without the interception the tracer scans static thread-local
# storage only, which holds every pointer of ours.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
(cd build-asan && ctest --output-on-failure --timeout 900 "$@") || status=$?
echo "== the same tests on the portable GL layer (build-asan-es)"
(cd build-asan-es && ctest --output-on-failure --timeout 900 "$@") || status=$?
exit $status
