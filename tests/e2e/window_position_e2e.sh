#!/usr/bin/env bash
# End-to-end: where the real program's window opens on a 1280 x 1024 Xvfb display.
# Without a window manager the window itself is centred on the screen; under openbox,
# which adds a title bar and borders, the outer frame is centred, title bar included.
# Both within 2 pixels of the centre of the screen's available area. A window moved
# elsewhere stays there when a window manager starts later and frames it. Exit status 77
# means skipped.
set -uo pipefail

program=${1:?usage: window_position_e2e.sh PROGRAM}

source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
e2e_require Xvfb xdpyinfo xdotool xwininfo xprop openbox

e2e_start_display 1280x1024
e2e_place_program "$program"

# Reads "x y width height" of a window from xwininfo; the width and height take in the
# window's own X border.
geometry_of() {
    timeout 10 xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        /Border width:/ { b = $NF }
        END { if (w != "") print x, y, w + 2 * b, h + 2 * b }'
}

# The window that holds the given one among the root window's children: the frame that a
# window manager puts around it, or the window itself.
outer_window() {
    local window=$1 tree root parent
    for _ in $(seq 10); do
        tree=$(timeout 10 xwininfo -tree -id "$window") || return 1
        root=$(awk '/Root window id:/ { print $4 }' <<<"$tree")
        parent=$(awk '/Parent window id:/ { print $4 }' <<<"$tree")
        if [[ -z $parent || $parent == "$root" ]]; then
            printf '%d\n' "$window"
            return 0
        fi
        window=$parent
    done
    return 1
}

# The screen's available area as "x y width height": the window manager's work area,
# else the whole screen.
available_area() {
    local area
    area=$(timeout 10 xprop -root -notype _NET_WORKAREA 2>/dev/null |
        sed -n 's/^_NET_WORKAREA = //p' | cut -d, -f1-4 | tr -d ,)
    if [[ -z $area ]]; then
        area=$(timeout 10 xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print 0, 0, s[1], s[2] }')
    fi
    echo "$area"
}

outer=""
placed=""
# Centred within 2 pixels: the doubled centres differ by at most 4.
outer_centred() {
    local ax ay aw ah fx fy fw fh
    outer=$(outer_window "$e2e_window") || return 1
    placed=$(geometry_of "$outer")
    read -r ax ay aw ah <<<"$(available_area)"
    read -r fx fy fw fh <<<"$placed"
    [[ -n $fh && -n $ah ]] || return 1
    local dx=$((2 * fx + fw - 2 * ax - aw)) dy=$((2 * fy + fh - 2 * ay - ah))
    ((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4))
}

framed() {
    outer=$(outer_window "$e2e_window") && [[ $outer != "$e2e_window" ]]
}

at_100_100() {
    [[ $(geometry_of "$e2e_window") == "100 100 "* ]]
}

# Settled: the same outer geometry with the program asleep, five readings in a row. The
# program would react to the framing within milliseconds of being scheduled.
last_reading=""
steady_readings=0
settled() {
    local window reading state
    window=$(outer_window "$e2e_window") || return 1
    reading=$(geometry_of "$window")
    state=$(awk '{ print $3 }' "/proc/$e2e_app_pid/stat" 2>/dev/null)
    if [[ $reading == "$last_reading" && $state == S ]]; then
        ((++steady_readings))
    else
        steady_readings=0
    fi
    last_reading=$reading
    ((steady_readings >= 5))
}

# No window manager: the window is a child of the root and is itself centred.
e2e_start_program
e2e_wait_until "$e2e_condition_limit" outer_centred ||
    e2e_fail "without a window manager the window lies at $placed (x y width height) in $(available_area)"
[[ $outer == "$e2e_window" ]] || e2e_fail "without a window manager the window is framed by $outer"
echo "without a window manager the window lies at $placed"

# Moved by someone else, then framed by a window manager that starts late: it stays put.
timeout 10 xdotool windowmove "$e2e_window" 100 100 || e2e_fail "xdotool could not move the window"
e2e_wait_until "$e2e_condition_limit" at_100_100 ||
    e2e_fail "the window did not reach 100 100: it lies at $(geometry_of "$e2e_window")"
e2e_start_window_manager
e2e_wait_until "$e2e_condition_limit" framed || e2e_fail "openbox did not frame the moved window"
e2e_wait_until "$e2e_condition_limit" settled || e2e_fail "the moved window did not come to rest"
read -r frame_x frame_y _ _ <<<"$last_reading"
read -r window_x window_y _ _ <<<"$(geometry_of "$e2e_window")"
if outer_centred; then
    e2e_fail "the program moved the window back to the centre once openbox framed it: $placed"
fi
[[ "$frame_x $frame_y" == "100 100" || "$window_x $window_y" == "100 100" ]] ||
    e2e_fail "framed late, the moved window lies at $window_x $window_y in a frame at $frame_x $frame_y"
echo "moved to 100 100 and framed late, the frame lies at $frame_x $frame_y"
e2e_stop_program

# Under openbox from the start: the frame, title bar included, is centred.
e2e_start_program
e2e_wait_until "$e2e_condition_limit" framed || e2e_fail "openbox did not frame the window"
read -r _ _ _ client_height <<<"$(geometry_of "$e2e_window")"
read -r _ _ _ frame_height <<<"$(geometry_of "$outer")"
((frame_height > client_height)) ||
    e2e_fail "the frame is $frame_height high, the window $client_height: no title bar"
e2e_wait_until "$e2e_condition_limit" outer_centred ||
    e2e_fail "under openbox the frame lies at $placed (x y width height) in $(available_area)"
echo "under openbox the frame lies at $placed around a window $client_height high"

echo "PASS: the window is centred without a window manager, and its frame under openbox; a moved window stays put when framed late"
