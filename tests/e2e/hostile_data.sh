# The showcase against small hostile data files, under a 3 GB address-space cap: a 706-byte
# torus of 10,000 x 10,000 segments in place of the wheel, and a torus whose finite radii
# overflow single precision, each end with one line naming the file and exit code 2 (never a
# crash or a climb through memory); seven models at the per-model bound filling the scene's
# slots stop before any list is built; a 10 MB run-length TGA declaring 16384 x 16384 is refused
# in a box and the showcase runs; a FIFO and /dev/zero in place of models and a texture are
# skipped, the showcase runs and Escape ends it with 0.
TEST_NAME=hostile_data
source "$(dirname "$0")/lib/common.sh"
start_x

DATA="$E2E_OUT/hostile-data"

# A fresh copy of the showcase's data folders.
fresh_data() {
  rm -rf "$DATA"
  mkdir -p "$DATA"
  cp -r "$SOURCE_DIR/modelli" "$SOURCE_DIR/immagini" "$DATA/"
}

# A model of one torus (placement, the seven other counts 0, then its 20 values).
torus_model() {
  local tuber=$1 r=$2 sides=$3 rings=$4 v
  printf ' [ VORM model: one torus\n'
  for v in 0.0 0.0 0.0 1.0 1.0 1.0 0 0 0 0 0 0 0 1 0 0 0 0 1.0 1.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \
    1.0 1.0 1.0 "$tuber" "$r" "$sides" "$rings"; do
    printf ' [  %14s\n' "$v"
  done
}

# Answers the fatal stop's error box should one be shown, until the showcase ends.
end_after_stop() {
  local end=$((SECONDS + 120)) box
  while kill -0 "$SHOWCASE_PID" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || fail "the showcase did not stop: $(cat "$E2E_OUT/$TEST_NAME.stderr")"
    box=$(xwininfo -root -tree 2>/dev/null | awk 'index($0, "\"Error\":") { print $1; exit }')
    [ -n "$box" ] && xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
    sleep 0.2
  done
  wait_exit
}

# The address-space cap in kilobytes. AddressSanitizer reserves terabytes of shadow address
# space at start-up, so a sanitized showcase runs uncapped (it still must stop before it
# allocates: the sanitizer's own allocator reports a climb through memory).
MEMORY_CAP=3000000
ldd "$SHOWCASE" 2>/dev/null | grep -q libasan && MEMORY_CAP=unlimited

# Runs the showcase on $DATA under the cap, answers the question, expects the one-line stop $1.
expect_stop() {
  # shellcheck disable=SC2086
  (cd "$DATA" && ulimit -v "$MEMORY_CAP" && exec env ${SHOWCASE_ENV:-} "$SHOWCASE") >"$E2E_OUT/$TEST_NAME.stdout" 2>"$E2E_OUT/$TEST_NAME.stderr" &
  SHOWCASE_PID=$!
  answer_question no
  end_after_stop
  [ "$EXIT_CODE" = 2 ] || fail "$2 ended with $EXIT_CODE: $(cat "$E2E_OUT/$TEST_NAME.stderr")"
  [ "$(wc -l <"$E2E_OUT/$TEST_NAME.stderr")" = 1 ] || fail "$2: not one line: $(cat "$E2E_OUT/$TEST_NAME.stderr")"
  grep -qF "$1" "$E2E_OUT/$TEST_NAME.stderr" || fail "$2: $(cat "$E2E_OUT/$TEST_NAME.stderr")"
}

fresh_data
torus_model 1.0 3.0 10000 10000 >"$DATA/modelli/ruota00.vorm"
[ "$(wc -c <"$DATA/modelli/ruota00.vorm")" -lt 1024 ] || fail "the hostile torus is not small"
expect_stop 'showcase: model "modelli\ruota00.vorm", torus 1: the model would hold more than 2000000 vertices, the limit' \
  "the 10,000 x 10,000 torus"

torus_model 2e38 2e38 8 8 >"$DATA/modelli/ruota00.vorm"
expect_stop 'showcase: model "modelli\ruota00.vorm", torus 1: a value beyond single precision, refused' \
  "the torus beyond single precision"

# Seven tiny models, each exactly at the per-model bound (a torus of 999 x 1000 segments, two
# million vertices), in place of the car's seven: the scene's 27 slots would ask for 54 million
# vertices. One line names the slot that takes the scene over the program's limit, before any
# display list is compiled (the preloaded checker of GL calls counts them, where it is given: it
# sees the calls into the system's OpenGL, not those the portable layer keeps inside the program).
fresh_data
for f in "$DATA"/modelli/*.vorm; do torus_model 1.0 3.0 999 1000 >"$f"; done
[ "$(wc -c <"$DATA/modelli/ruota00.vorm")" -lt 1024 ] || fail "the models at the bound are not small"
GL_REPORT="$E2E_OUT/hostile-data.gl-report"
rm -f "$GL_REPORT"
if [ -n "${GL_CHECKER:-}" ]; then
  asan=$(ldd "$SHOWCASE" 2>/dev/null | awk '/libasan/ { print $3; exit }')
  SHOWCASE_ENV="GL_CHECK_REPORT=$GL_REPORT LD_PRELOAD=${asan:+$asan:}$GL_CHECKER"
fi
expect_stop 'showcase: model "modelli\PortaDesMini00.vorm" (slot 4): the models of all slots would hold 10000000 vertices, more than 8000000, the limit' \
  "seven models at the bound"
SHOWCASE_ENV=
if [ -n "${GL_CHECKER:-}" ]; then
  grep -qx "lists_compiled 0" "$GL_REPORT" || fail "lists were compiled before the stop: $(cat "$GL_REPORT")"
fi

# A 10 MB run-length TGA declaring 16384 x 16384 pixels (1 GiB decoded) as the wheel's texture:
# refused from its header with a box for each load, under the cap; the showcase then runs and
# Escape ends it with 0.
fresh_data
python3 - "$DATA/immagini/ruota01.tga" <<'PY'
import struct, sys
header = bytes([0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0]) + struct.pack("<HH", 16384, 16384) + bytes([32, 0])
open(sys.argv[1], "wb").write(header + b"\xff\x10\x20\x30\x40" * 2000000)
PY
(cd "$DATA" && ulimit -v "$MEMORY_CAP" && exec "$SHOWCASE") >"$E2E_OUT/$TEST_NAME.stdout" 2>"$E2E_OUT/$TEST_NAME.stderr" &
SHOWCASE_PID=$!
answer_question no
# A box for each car that wears it (each box is a new display client, whose window may take the
# id of the one before: boxes are answered until none is left), then Escape ends the showcase.
# One step of that: answers a box or, once boxes were answered, sends Escape; true when the
# showcase has ended.
boxes=0
answer_boxes_then_escape() {
  kill -0 "$SHOWCASE_PID" 2>/dev/null || return 0
  local box win
  box=$(xwininfo -root -tree 2>/dev/null | awk 'index($0, "\"ERROR\":") { print $1; exit }')
  win=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$APPNAME\":" 'index($0, t) { print $1; exit }')
  if [ -n "$box" ]; then
    boxes=$((boxes + 1))
    xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
  elif [ -n "$win" ] && [ "$boxes" -gt 0 ]; then
    xdotool windowfocus --sync "$win" key Escape 2>/dev/null || true
  fi
  return 1
}
WAIT_LIMIT=180 eventually answer_boxes_then_escape ||
  fail "the showcase with a huge texture did not end: $(cat "$E2E_OUT/$TEST_NAME.stderr")"
wait_exit
[ "$boxes" -gt 0 ] || fail "the huge texture was refused without a box"
[ "$EXIT_CODE" = 0 ] || fail "with a huge texture the showcase ended with $EXIT_CODE: $(cat "$E2E_OUT/$TEST_NAME.stderr")"

# Special files: a FIFO nobody writes to as the wheel, /dev/zero as the body and as a texture.
fresh_data
rm "$DATA/modelli/ruota00.vorm" "$DATA/modelli/mini00.vorm" "$DATA/immagini/ruota01.tga"
mkfifo "$DATA/modelli/ruota00.vorm"
ln -s /dev/zero "$DATA/modelli/mini00.vorm"
ln -s /dev/zero "$DATA/immagini/ruota01.tga"
start_showcase "$DATA"
answer_question no
win=$(wait_window "$APPNAME")
xdotool windowfocus --sync "$win" key Escape
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "with special files the showcase ended with $EXIT_CODE: $(cat "$E2E_OUT/$TEST_NAME.stderr")"
