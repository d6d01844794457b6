# Desktop input as the toolkit's window receives it under X: a burst of pointer moves is
# caught up at once (merged into one pending move, not worked off one per frame); a right
# click reaches the context-menu hook; Alt, F10 and Alt+Escape are system keys (no SETKEY
# entry, the window stays); with an Italian keymap, typed è and € reach the character message
# as their Windows-1252 bytes 0xE8 and 0x80; Escape still ends the program with 0.
TEST_NAME=desktop_input
source "$(dirname "$0")/lib/common.sh"
: "${DESKTOP_PROBE:?}"
start_x

OUT="$E2E_OUT/$TEST_NAME.stdout"
"$DESKTOP_PROBE" >"$OUT" 2>"$E2E_OUT/$TEST_NAME.stderr" &
SHOWCASE_PID=$!
win=$(wait_window "desktop probe")
read -r _ _ WX WY <<<"$(window_geometry "$win")"
printed() { grep -q -- "$1" "$OUT"; }
eventually printed "^ready" || fail "the probe did not start"
xdotool windowfocus --sync "$win"

# The burst: 300 moves in one go, then a last one at a known point.
moves=()
for i in $(seq 0 299); do moves+=(mousemove "$((WX + 20 + i % 300))" "$((WY + 20 + i % 200))"); done
before=$(tail -n1 "$OUT" | awk '{ print $NF }')
xdotool "${moves[@]}" mousemove "$((WX + 333))" "$((WY + 222))"
eventually printed "^pos 333 222 " || fail "the last position never arrived"
after=$(grep "^pos 333 222 " "$OUT" | head -n1 | awk '{ print $NF }')
# One message per frame: without merging, all 301 moves would be handled one by one.
[ $((after - before)) -lt 150 ] || fail "$((after - before)) moves handled for a burst of 301"

# Right click in the client area: the context-menu hook runs.
xdotool mousemove "$((WX + 100))" "$((WY + 100))" click 3
eventually printed "^menu" || fail "a right click did not reach the context-menu hook"

# Alt alone, F10, Alt+Escape, each followed by an ordinary key that shows they were handled.
xdotool key alt key b
eventually printed "^down 66 " || fail "B never arrived"
xdotool key F10 key c
eventually printed "^down 67 " || fail "C never arrived"
xdotool key alt+Escape key d
eventually printed "^down 68 " || fail "D never arrived"
! printed "^down 18 " || fail "Alt went into SETKEY"
! printed "^down 121 " || fail "F10 went into SETKEY"
kill -0 "$SHOWCASE_PID" 2>/dev/null || fail "Alt+Escape ended the program"
xwininfo -id "$win" >/dev/null 2>&1 || fail "Alt+Escape closed the window"

# An Italian keyboard: è has a key of its own, € is AltGr+E.
setxkbmap -layout it || fail "the Italian keymap cannot be set"
xdotool key egrave
eventually printed "^char 232 " || fail "è did not reach the character message as 0xE8"
xdotool key EuroSign
eventually printed "^char 128 " || fail "€ did not reach the character message as 0x80"
setxkbmap -layout us

xdotool key Escape
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "Escape ended with $EXIT_CODE"
echo "PASS: $((after - before)) moves handled for a burst of 301"
