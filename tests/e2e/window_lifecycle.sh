# The showcase window: answer No gives an 800 x 600 captioned window, Escape ends with 0;
# the close box ends with 0; answer Yes gives a borderless window of the screen's size.
TEST_NAME=window_lifecycle
source "$(dirname "$0")/lib/common.sh"
start_x

# No -> windowed, Escape -> exit 0.
start_showcase
answer_question no
win=$(wait_window "$APPNAME")
read -r w h _ _ <<<"$(window_geometry "$win")"
[ "$w" = 800 ] && [ "$h" = 600 ] || fail "windowed size is ${w}x${h}"
sleep 1
screenshot windowed
xdotool windowfocus --sync "$win" key Escape
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "Escape ended with $EXIT_CODE"

# The close box (the window manager's close request) -> exit 0.
start_showcase
answer_question no
win=$(wait_window "$APPNAME")
sleep 0.5
"$CLOSE_WINDOW" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "closing ended with $EXIT_CODE"

# Yes -> a borderless window covering the screen.
start_showcase
answer_question yes
win=$(wait_window "$APPNAME")
sleep 0.5
read -r w h x y <<<"$(window_geometry "$win")"
[ "$w" = "$SCREEN_W" ] && [ "$h" = "$SCREEN_H" ] && [ "$x" = 0 ] && [ "$y" = 0 ] ||
  fail "full-screen window is ${w}x${h}+${x}+${y}"
screenshot fullscreen
xdotool windowfocus --sync "$win" key Escape
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "Escape in full screen ended with $EXIT_CODE"
echo "window lifecycle: ok"
