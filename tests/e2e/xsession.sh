# Sourced by the end-to-end scripts: a private Xvfb display, optionally a window manager,
# and the program started on that display. Everything started here ends with the script,
# and the script's work folder is removed. Exit status 77 means skipped.
#
#   e2e_require TOOL...          skip unless every tool is installed
#   e2e_start_display WxH        an Xvfb display of our own that answers; exports DISPLAY
#   e2e_start_window_manager     openbox, managing the display's windows
#   e2e_place_program PROGRAM    links the program into e2e_app_dir, its data folder
#   e2e_start_program            starts it; e2e_app_pid and e2e_window name it
#   e2e_stop_program             ends it
#   e2e_wait_until SECS CMD...   runs CMD until it succeeds; false after SECS seconds
#   e2e_fail MESSAGE             reports with the logs and exits 1

# The desktop's own settings must not reach the program.
unset $(grep -E '^[A-Z_][A-Z0-9_]*$' "$(dirname "${BASH_SOURCE[0]}")/../common/desktop-variables.txt")

e2e_work=$(mktemp -d)
e2e_xvfb_pid=""
e2e_wm_pid=""
e2e_app_pid=""
e2e_app_dir=""
e2e_window=""

# Generous: they only bound how long a broken run takes to fail on a busy machine.
e2e_start_limit=60
e2e_condition_limit=30

e2e_end() {
    local pid=$1
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
}

e2e_cleanup() {
    e2e_end "$e2e_app_pid"
    e2e_end "$e2e_wm_pid"
    e2e_end "$e2e_xvfb_pid"
    rm -rf "$e2e_work"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*"
    if [[ -s $e2e_work/app.log ]]; then
        echo "--- program output ---"
        cat "$e2e_work/app.log"
    fi
    if [[ -n $e2e_xvfb_pid ]] && ! kill -0 "$e2e_xvfb_pid" 2>/dev/null; then
        echo "--- Xvfb has ended ---"
        cat "$e2e_work/xvfb.log"
    fi
    if [[ -n $e2e_wm_pid ]] && ! kill -0 "$e2e_wm_pid" 2>/dev/null; then
        echo "--- the window manager has ended ---"
        cat "$e2e_work/wm.log"
    fi
    exit 1
}

e2e_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
}

e2e_wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

e2e_display_number_written() {
    [[ $(wc -l <"$e2e_work/display") -ge 1 ]] && return 0
    kill -0 "$e2e_xvfb_pid" 2>/dev/null || e2e_fail "Xvfb ended at start"
    return 1
}

e2e_display_answers() {
    timeout 10 xdpyinfo >/dev/null 2>&1
}

e2e_start_display() {
    # -displayfd picks a display no other server holds, so scripts may run side by side.
    # -noreset: a server that resets when its last client leaves drops the clients that are
    # connecting at that moment, such as the program while a polling tool disconnects.
    : >"$e2e_work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset \
        3>"$e2e_work/display" 2>"$e2e_work/xvfb.log" &
    e2e_xvfb_pid=$!
    e2e_wait_until "$e2e_start_limit" e2e_display_number_written ||
        e2e_fail "Xvfb named no display"
    export DISPLAY=":$(tr -d '[:space:]' <"$e2e_work/display")"
    e2e_wait_until "$e2e_start_limit" e2e_display_answers ||
        e2e_fail "the X server on $DISPLAY does not answer"
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR=$e2e_work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset WAYLAND_DISPLAY
}

e2e_window_manager_ready() {
    timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

e2e_start_window_manager() {
    # Its own configuration folder: the system's default settings, none of the user's.
    mkdir -p "$e2e_work/config"
    XDG_CONFIG_HOME=$e2e_work/config openbox --sm-disable >"$e2e_work/wm.log" 2>&1 &
    e2e_wm_pid=$!
    e2e_wait_until "$e2e_start_limit" e2e_window_manager_ready ||
        e2e_fail "openbox did not take over $DISPLAY"
}

e2e_place_program() {
    # The data folder is the folder the program is started from, so a link in a folder of
    # our own keeps the settings file out of the build tree.
    e2e_app_dir=$e2e_work/app
    mkdir -p "$e2e_app_dir"
    ln -sf "$(realpath "$1")" "$e2e_app_dir/TolvexWizardLinux"
}

e2e_window_shown() {
    kill -0 "$e2e_app_pid" 2>/dev/null || return 2
    e2e_window=$(timeout 10 xdotool search --onlyvisible --name '^Tolvex Wizard' 2>/dev/null |
        head -n1)
    [[ -n $e2e_window ]]
}

e2e_start_program() {
    local attempt
    for attempt in 1 2; do
        (cd "$e2e_work" && exec "$e2e_app_dir/TolvexWizardLinux") >"$e2e_work/app.log" 2>&1 &
        e2e_app_pid=$!
        e2e_window=""
        local deadline=$((SECONDS + e2e_start_limit)) status=1
        while ((SECONDS < deadline)); do
            e2e_window_shown
            status=$?
            ((status == 1)) || break
            sleep 0.1
        done
        ((status == 0)) && return 0
        ((status == 1)) && e2e_fail "no window named Tolvex Wizard appeared"
        wait "$e2e_app_pid"
        e2e_app_pid=""
        # The server answered a moment ago; one more try before calling it a failure.
        if ((attempt == 1)) && grep -q 'could not connect to display' "$e2e_work/app.log"; then
            echo "note: the program could not connect to $DISPLAY; starting it once more"
            continue
        fi
        e2e_fail "the program ended before its window appeared"
    done
}

e2e_stop_program() {
    e2e_end "$e2e_app_pid"
    e2e_app_pid=""
    e2e_window=""
}
