#!/usr/bin/env bash
# The browser build's budgets beside the desktop program, on this machine: the page's
# transferred size (plain and gzip), navigation to first frame in headless Chromium against
# the desktop showcase's spawn to first frame, and frames per second of both, each
# rasterising on the CPU (SwiftShader WebGL, Mesa llvmpipe) without frame pacing.
# Raw figures go to build-bench/results/web-page.json. Run it on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh >/dev/null
bash scripts/setup.sh --tests jq >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_TESTS=ON >/dev/null
cmake --build build --target showcase frame_capture_probe >/dev/null
mkdir -p build-bench/results
out=build-bench/results/web-page.json
uptime >build-bench/results/web-load-before.txt
node bench/web_page.mjs build-web build/showcase build/tests/libframe_capture_probe.so "$PWD" \
  "${WEB_BENCH_RUNS:-5}" >"$out"
uptime >build-bench/results/web-load-after.txt
get() { jq -r ".$1" "$out"; }
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1e6 }'; }
yes_no() { awk -v v="$1" -v g="$2" 'BEGIN { print (v < g) ? "yes" : "NO" }'; }
printf '| %-58s | %12s | %8s | %s |\n' "Browser build (median of $(get runs) runs)" "Value" "Goal" "Met"
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..60})" "-------------:" "--------:" "-----"
printf '| %-58s | %12s | %8s | %s |\n' "Page's files transferred" "$(mb "$(get transferred_bytes)")" "< 8 MB" \
  "$(yes_no "$(get transferred_bytes)" 8000000)"
printf '| %-58s | %12s | %8s | %s |\n' "Page's files transferred, gzip" "$(mb "$(get transferred_gzip_bytes)")" "< 3 MB" \
  "$(yes_no "$(get transferred_gzip_bytes)" 3000000)"
printf '| %-58s | %9.0f ms | %8s | %s |\n' "Page: navigation to first frame" "$(get page_first_frame_ms)" - -
printf '| %-58s | %9.0f ms | %8s | %s |\n' "Desktop: spawn to first frame" "$(get desktop_first_frame_ms)" - -
printf '| %-58s | %12.1f | %8s | %s |\n' "Page frames per second" "$(get page_fps)" - -
printf '| %-58s | %12.1f | %8s | %s |\n' "Desktop frames per second" "$(get desktop_fps)" - -
echo "Load before: $(sed 's/.*load average: //' build-bench/results/web-load-before.txt)," \
  "after: $(sed 's/.*load average: //' build-bench/results/web-load-after.txt)"
