#!/usr/bin/env bash
# End-to-end: the real program on its own Xvfb display. Types into the Top line
# with real key events, reads the clipboard from another process, closes the
# window with its Close button and checks the exit status and the settings file.
# Needs no window manager. Exit status 77 means skipped.
set -uo pipefail

program=${1:?usage: clipboard_e2e.sh PROGRAM}
typed="abc123"

for tool in Xvfb xdotool xclip; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
    if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    if [[ -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [[ -s $work/app.log ]]; then
        echo "--- program output ---"
        cat "$work/app.log"
    fi
    if [[ -n $xvfb_pid ]] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "--- Xvfb has ended ---"
        cat "$work/xvfb.log"
    fi
    exit 1
}

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
display=$(tr -d '[:space:]' <"$work/display")
[[ -n $display ]] || fail "Xvfb did not start"
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY

# The data folder is the folder the program is started from, so a link in a
# folder of our own keeps the settings file out of the build tree.
mkdir "$work/app"
ln -s "$(realpath "$program")" "$work/app/TolvexWizardLinux"
printf '[TolvexWizard]\nFontSize=12\nImageOnly=0\n[Other]\nkeep=1\n' >"$work/app/TolvexWizard.ini"

(cd "$work" && exec "$work/app/TolvexWizardLinux") >"$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window appeared"
    window=$(timeout 5 xdotool search --onlyvisible --name '^Tolvex Wizard' 2>/dev/null | head -n1)
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || fail "no window named Tolvex Wizard appeared"

geometry=$(timeout 10 xdotool getwindowgeometry --shell "$window") || fail "no geometry for window $window"
eval "$geometry"
echo "window $window at $X,$Y size ${WIDTH}x$HEIGHT on display $DISPLAY"
[[ $WIDTH == 400 && $HEIGHT == 306 ]] || fail "window is ${WIDTH}x$HEIGHT, expected 400x306"

# The Top line: x 13..386, y 222..257 (menu bar 25, lower tab control at 168,
# its tabs 24 high, the line 5 below them and 35 high).
timeout 10 xdotool mousemove --sync $((X + 200)) $((Y + 240)) click 1 || fail "xdotool could not click"
sleep 0.3
timeout 10 xdotool type --delay 50 "$typed" || fail "xdotool could not type"

clipboard=""
for _ in $(seq 50); do
    clipboard=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)
    [[ $clipboard == "$typed" ]] && break
    sleep 0.1
done
[[ $clipboard == "$typed" ]] || fail "clipboard holds '$clipboard', expected '$typed'"
echo "clipboard holds '$clipboard'"

# A real drop-down list: activate the window (no window manager does it here), open the
# symbol list (12..65, 20..43 in its group at 6,10 on the Tolerance page), take its first
# symbol with the keyboard, and the frame U+00EB U+00FB U+00ED replaces the Top line.
timeout 10 xdotool windowfocus --sync "$window" || fail "xdotool could not focus the window"
sleep 0.3
timeout 10 xdotool mousemove --sync $((X + 50)) $((Y + 97)) click 1 || fail "xdotool could not click"
sleep 0.5
timeout 10 xdotool key Down Return || fail "xdotool could not press keys"
frame=$(printf '\xc3\xab\xc3\xbb\xc3\xad')
for _ in $(seq 50); do
    clipboard=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)
    [[ $clipboard == "$frame" ]] && break
    sleep 0.1
done
[[ $clipboard == "$frame" ]] || fail "clipboard holds '$clipboard' after picking a symbol, expected the frame"
echo "picking a symbol put the frame on the clipboard"

# The Close button: 300..380, 245..270 below the menu bar.
timeout 10 xdotool mousemove --sync $((X + 340)) $((Y + 25 + 257)) click 1 || fail "xdotool could not click"

ended=0
for _ in $(seq 150); do
    kill -0 "$app_pid" 2>/dev/null || { ended=1; break; }
    sleep 0.1
done
((ended)) || fail "the program did not end after Close"
wait "$app_pid"
status=$?
app_pid=""
[[ $status == 0 ]] || fail "the program ended with status $status"

expected=$'[TolvexWizard]\nFontSize=12\nImageOnly=0\n\n[Other]\nkeep=1\n'
actual=$(cat "$work/app/TolvexWizard.ini"; printf x)
actual=${actual%x}
[[ $actual == "$expected" ]] || fail "settings file after close:
$actual"

echo "PASS: typed text and a picked symbol reached the clipboard, Close ended the program with status 0, settings kept"
