# Shared steps of the end-to-end tests: a private X server, the showcase started from a data
# folder, window look-up by title, answers to the start-up question, screenshots.
# Environment (set by ctest): SHOWCASE, SOURCE_DIR, CLOSE_WINDOW, E2E_OUT.
set -euo pipefail

: "${SHOWCASE:?}" "${SOURCE_DIR:?}" "${E2E_OUT:=/tmp/e2e-out}"
mkdir -p "$E2E_OUT"
SCREEN_W=1024
SCREEN_H=768
XVFB_PID=
SHOWCASE_PID=

cleanup() {
  [ -n "$SHOWCASE_PID" ] && kill "$SHOWCASE_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

# Reports the failure and keeps a screenshot of the screen as it was, for the post-mortem.
fail() {
  echo "FAIL: $*" >&2
  [ -n "$XVFB_PID" ] && import -window root "$E2E_OUT/$TEST_NAME-failure.png" 2>/dev/null || true
  exit 1
}

# Starts a private Xvfb; the server itself picks a free display number and reports it. It
# must not reset when its last client goes: the tests start programs one after another, and
# one that connected during a reset would find no display.
start_x() {
  local numfile="$E2E_OUT/$TEST_NAME.display"
  rm -f "$numfile"
  Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 200); do [ -s "$numfile" ] && break; sleep 0.1; done
  [ -s "$numfile" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$numfile")"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "Xvfb did not answer"
}

# Starts the showcase with the working directory $1 (default: the source tree).
start_showcase() {
  local dir="${1:-$SOURCE_DIR}"
  (cd "$dir" && exec "$SHOWCASE") >"$E2E_OUT/$TEST_NAME.stdout" 2>"$E2E_OUT/$TEST_NAME.stderr" &
  SHOWCASE_PID=$!
}

# Prints the id of the top-level window whose title is exactly $1, waiting up to $2 seconds
# (60 unless given).
wait_window() {
  local title="$1" id
  for _ in $(seq $((${2:-60} * 10))); do
    id=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$title\":" 'index($0, t) { print $1; exit }')
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    if [ -n "$SHOWCASE_PID" ] && ! kill -0 "$SHOWCASE_PID" 2>/dev/null; then
      fail "the program ended before a window titled '$title' showed: $(cat "$E2E_OUT/$TEST_NAME.stderr")"
    fi
    sleep 0.1
  done
  fail "no window titled '$title'"
}

# Geometry of a window: prints "WIDTH HEIGHT X Y".
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print w, h, x, y}'
}

# Answers the full-screen question: "no" (Escape) or "yes" (Return), waiting up to $2 seconds
# (60 unless given) for the box and as long again for it to take the answer. On a busy machine
# the box may be listed before it takes keys, so the key is sent again until the box is gone.
answer_question() {
  local box key limit=${2:-60}
  box=$(wait_window "Video!" "$limit")
  key=Escape
  [ "$1" = yes ] && key=Return
  for _ in $(seq $(((limit + 1) / 2))); do
    sleep 0.3
    xdotool windowfocus --sync "$box" key "$key" 2>/dev/null || true
    for _ in $(seq 20); do
      xwininfo -id "$box" >/dev/null 2>&1 || return 0
      sleep 0.1
    done
  done
  fail "the question box did not take its answer"
}

# Waits for the showcase to end, up to $1 seconds (60 unless given), and sets EXIT_CODE to
# its exit code.
wait_exit() {
  for _ in $(seq $((${1:-60} * 10))); do
    if ! kill -0 "$SHOWCASE_PID" 2>/dev/null; then
      EXIT_CODE=0
      wait "$SHOWCASE_PID" || EXIT_CODE=$?
      SHOWCASE_PID=
      return 0
    fi
    sleep 0.1
  done
  fail "the showcase did not end"
}

screenshot() { import -window root "$E2E_OUT/$1.png"; }

# Runs "$@" again and again until it succeeds, for up to $WAIT_LIMIT seconds (60 unless set);
# false when it never does. What the programs draw or print shows when they get to it, which
# on a loaded machine can take seconds: the tests wait for it instead of sleeping a fixed time.
eventually() {
  local end=$((SECONDS + ${WAIT_LIMIT:-60}))
  while :; do
    "$@" && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# Mean of one channel (r, g or b, 0..255) over a region WxH+X+Y of a screenshot.
region_mean() {
  convert "$E2E_OUT/$1.png" -crop "$2" +repage -format "%[fx:int(255*mean.$3)]" info:
}

APPNAME="Esempio del caricamento di file VORM ed assemblaggio di modello composto mediante file inc "
