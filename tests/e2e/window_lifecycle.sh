# The showcase window: answer No gives an 800 x 600 captioned window, Escape ends with 0;
# the close box ends with 0; answer Yes gives a borderless window of the screen's size; a
# window that cannot be made, or no display at all, ends with its error box and exit code 1.
TEST_NAME=window_lifecycle
source "$(dirname "$0")/lib/common.sh"
start_x

# Whether window $1 shows a drawn frame: some of its pixels are lit (brighter than 8% grey).
drawn() {
  local w h x y
  read -r w h x y <<<"$(window_geometry "$1")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$E2E_OUT/$2.png" &&
    [ "$(convert "$E2E_OUT/$2.png" -colorspace gray -threshold 8% -format "%[fx:mean > 0.01]" info:)" = 1 ]
}

# No -> windowed, Escape -> exit 0.
start_showcase
answer_question no
win=$(wait_window "$APPNAME")
read -r w h _ _ <<<"$(window_geometry "$win")"
[ "$w" = 800 ] && [ "$h" = 600 ] || fail "windowed size is ${w}x${h}"
eventually drawn "$win" windowed || fail "nothing drawn in the window"
xdotool windowfocus --sync "$win" key Escape
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "Escape ended with $EXIT_CODE"

# The close box (the window manager's close request) -> exit 0.
start_showcase
answer_question no
win=$(wait_window "$APPNAME")
eventually drawn "$win" before_close || fail "nothing drawn in the window"
"$CLOSE_WINDOW" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "closing ended with $EXIT_CODE"

# Yes -> a borderless window covering the screen.
start_showcase
answer_question yes
win=$(wait_window "$APPNAME")
covers_screen() {
  read -r w h x y <<<"$(window_geometry "$win")"
  [ "$w" = "$SCREEN_W" ] && [ "$h" = "$SCREEN_H" ] && [ "$x" = 0 ] && [ "$y" = 0 ]
}
eventually covers_screen || fail "full-screen window is ${w}x${h}+${x}+${y}"
eventually drawn "$win" fullscreen || fail "nothing drawn in the full-screen window"
xdotool windowfocus --sync "$win" key Escape
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "Escape in full screen ended with $EXIT_CODE"

# A window that cannot be made (a video driver without OpenGL, no display for the boxes, so
# they fall back to stderr): the window error box, then exit code 1, not 0.
code=0
(cd "$SOURCE_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy timeout 60 "$SHOWCASE") \
  >"$E2E_OUT/no_window.stdout" 2>"$E2E_OUT/no_window.stderr" || code=$?
[ "$code" = 1 ] || fail "a window that could not be made ended with $code"
grep -q "Impossibile creare la finestra per la rispettiva applicazione!" "$E2E_OUT/no_window.stderr" ||
  fail "no window error box: $(cat "$E2E_OUT/no_window.stderr")"
# The platform's own reason, on a line of its own beside the box.
grep -q "^windowing: .*OpenGL" "$E2E_OUT/no_window.stderr" ||
  fail "no platform reason for the window failure: $(cat "$E2E_OUT/no_window.stderr")"

# No display at all and no video driver asked for: the same error box and exit code 1, not a
# program running on where nobody can see or close it.
code=0
(cd "$SOURCE_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$SHOWCASE") \
  >"$E2E_OUT/no_display.stdout" 2>"$E2E_OUT/no_display.stderr" || code=$?
[ "$code" = 1 ] || fail "with no display the showcase ended with $code"
grep -q "Impossibile creare la finestra per la rispettiva applicazione!" "$E2E_OUT/no_display.stderr" ||
  fail "no window error box without a display: $(cat "$E2E_OUT/no_display.stderr")"
grep -q "^windowing: no display could be reached" "$E2E_OUT/no_display.stderr" ||
  fail "no reason given for the missing display: $(cat "$E2E_OUT/no_display.stderr")"
echo "window lifecycle: ok"
