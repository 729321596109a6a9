#!/usr/bin/env bash
# End-to-end: the real program on its own Xvfb display. Types into the Top line
# with real key events, reads the clipboard from another process, closes the
# window with its Close button and checks the exit status and the settings file.
# Needs no window manager. Exit status 77 means skipped.
set -uo pipefail

program=${1:?usage: clipboard_e2e.sh PROGRAM}
typed="abc123"

source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
e2e_require Xvfb xdpyinfo xdotool xclip

e2e_start_display 1024x768
e2e_place_program "$program"
printf '[TolvexWizard]\nFontSize=12\nImageOnly=0\n[Other]\nkeep=1\n' >"$e2e_app_dir/TolvexWizard.ini"
e2e_start_program
window=$e2e_window
app_pid=$e2e_app_pid

geometry=$(timeout 10 xdotool getwindowgeometry --shell "$window") || e2e_fail "no geometry for window $window"
eval "$geometry"
echo "window $window at $X,$Y size ${WIDTH}x$HEIGHT on display $DISPLAY"
[[ $WIDTH == 400 && $HEIGHT == 306 ]] || e2e_fail "window is ${WIDTH}x$HEIGHT, expected 400x306"

clipboard=""
clipboard_is() {
    clipboard=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)
    [[ $clipboard == "$1" ]]
}

# The Top line: x 13..386, y 222..257 (menu bar 25, lower tab control at 168,
# its tabs 24 high, the line 5 below them and 35 high). The program takes the click
# before the keys, as the server queues them in this order.
timeout 10 xdotool mousemove --sync $((X + 200)) $((Y + 240)) click 1 || e2e_fail "xdotool could not click"
timeout 10 xdotool type --delay 50 "$typed" || e2e_fail "xdotool could not type"
e2e_wait_until "$e2e_condition_limit" clipboard_is "$typed" ||
    e2e_fail "clipboard holds '$clipboard', expected '$typed'"
echo "clipboard holds '$clipboard'"

# A real drop-down list: activate the window (no window manager does it here), open the
# symbol list (12..65, 20..43 in its group at 6,10 on the Tolerance page), take its first
# symbol with the keyboard once the list is open, and the frame U+00EB U+00FB U+00ED
# replaces the Top line.
list_open() {
    timeout 10 xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -qvx "$window"
}
timeout 10 xdotool windowfocus --sync "$window" || e2e_fail "xdotool could not focus the window"
timeout 10 xdotool mousemove --sync $((X + 50)) $((Y + 97)) click 1 || e2e_fail "xdotool could not click"
e2e_wait_until "$e2e_condition_limit" list_open || e2e_fail "the symbol list did not open"
timeout 10 xdotool key Down Return || e2e_fail "xdotool could not press keys"
frame=$(printf '\xc3\xab\xc3\xbb\xc3\xad')
e2e_wait_until "$e2e_condition_limit" clipboard_is "$frame" ||
    e2e_fail "clipboard holds '$clipboard' after picking a symbol, expected the frame"
echo "picking a symbol put the frame on the clipboard"

# The Close button: 300..380, 245..270 below the menu bar.
program_ended() {
    ! kill -0 "$app_pid" 2>/dev/null
}
timeout 10 xdotool mousemove --sync $((X + 340)) $((Y + 25 + 257)) click 1 || e2e_fail "xdotool could not click"
e2e_wait_until "$e2e_condition_limit" program_ended || e2e_fail "the program did not end after Close"
wait "$app_pid"
status=$?
e2e_app_pid=""
[[ $status == 0 ]] || e2e_fail "the program ended with status $status"

expected=$'[TolvexWizard]\nFontSize=12\nImageOnly=0\n\n[Other]\nkeep=1\n'
actual=$(cat "$e2e_app_dir/TolvexWizard.ini"; printf x)
actual=${actual%x}
[[ $actual == "$expected" ]] || e2e_fail "settings file after close:
$actual"

echo "PASS: typed text and a picked symbol reached the clipboard, Close ended the program with status 0, settings kept"
