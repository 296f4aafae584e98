# Sourced by the Windows end-to-end scripts. Runs quorrelin.exe under Wine as
# a new user would: from a folder of its own that holds only the exe and,
# if asked, background.bmp. Needs the display and Wine prefix of the test
# session (tools/wine-session.sh); without them the script is skipped.
#
#   source e2e_lib.sh EXE BACKGROUND
set -u

E2E_EXE=$1
E2E_BACKGROUND=$2
E2E_TITLE="Quorrelin by Orbelund"
E2E_PID=
E2E_STATUS=
# Kept for a person to look at after the run.
E2E_KEEP=${E2E_KEEP:-$PWD/e2e-$(basename "$0" .sh)}
mkdir -p "$E2E_KEEP"

if [ -z "${DISPLAY:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
    echo "SKIP: no display or Wine prefix; run inside tools/wine-session.sh"
    exit 77
fi

E2E_WORK=$(mktemp -d /tmp/quorrelin-e2e-win.XXXXXX)

e2e_stop() {
    if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill -KILL "$E2E_PID" 2>/dev/null
        wait "$E2E_PID" 2>/dev/null
    fi
    rm -rf "$E2E_WORK"
}
trap e2e_stop EXIT

e2e_fail() {
    echo "FAIL: $*"
    exit 1
}

# With no window manager on the virtual display, Wine draws the frame, the
# caption and its close box itself.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 ||
    e2e_fail "could not set Wine's window decoration"

e2e_start_program() {
    local with_picture=${1:-with-picture}
    mkdir -p "$E2E_WORK/run"
    cp "$E2E_EXE" "$E2E_WORK/run/quorrelin.exe"
    if [ "$with_picture" = with-picture ]; then
        cp "$E2E_BACKGROUND" "$E2E_WORK/run/background.bmp"
    fi
    (cd "$E2E_WORK/run" && exec wine quorrelin.exe </dev/null >"$E2E_WORK/output" 2>&1) &
    E2E_PID=$!
    E2E_STATUS=
}

# Prints the id of the first window whose name matches the pattern, waiting
# up to the given seconds (default 20).
e2e_wait_window() {
    local pattern=$1 seconds=${2:-20} id
    for _ in $(seq 1 $((seconds * 5))); do
        id=$(xdotool search --name "$pattern" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$E2E_PID" 2>/dev/null || break
        sleep 0.2
    done
    e2e_fail "no window named like '$pattern' within $seconds s"
}

# Waits until the title shows a frame rate above 0; prints the title.
e2e_wait_frame_rate() {
    local window=$1 title
    for _ in $(seq 1 50); do
        title=$(xdotool getwindowname "$window" 2>/dev/null)
        if [[ $title =~ ^"$E2E_TITLE   ["([0-9]+)" FPS]"$ ]] && [ "${BASH_REMATCH[1]}" -gt 0 ]; then
            echo "$title"
            return 0
        fi
        sleep 0.2
    done
    e2e_fail "the title never showed a frame rate above 0 (last: '$title')"
}

# Dismisses a message box with Return, again should the key be lost.
e2e_dismiss_box() {
    local box=$1
    for _ in 1 2 3; do
        xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
        sleep 0.3
        xdotool key Return
        for _ in $(seq 1 30); do
            xdotool getwindowname "$box" >/dev/null 2>&1 || return 0
            sleep 0.1
        done
        echo "the box is still up after Return; again"
    done
    e2e_fail "the box could not be dismissed"
}

# Waits up to the given seconds (default 15) for the program to end and
# keeps its exit code in E2E_STATUS.
e2e_wait_exit() {
    local seconds=${1:-15}
    for _ in $(seq 1 $((seconds * 10))); do
        if ! kill -0 "$E2E_PID" 2>/dev/null; then
            wait "$E2E_PID"
            E2E_STATUS=$?
            E2E_PID=
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "the program did not end within $seconds s"
}

e2e_expect_status() {
    [ "$E2E_STATUS" = "$1" ] || e2e_fail "exit code $E2E_STATUS, expected $1"
    echo "exit code $E2E_STATUS"
}

# Keyboard focus to the window, so that real key events reach it. A click
# into the client area makes Wine activate the window as well; the demo does
# nothing with the mouse.
e2e_focus() {
    local w h x y
    read -r w h x y <<<"$(e2e_client_geometry "$1")"
    xdotool mousemove $((x + w / 2)) $((y + h - 10)) click 1
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    sleep 0.3
}

# Presses the keys in the window until the program ends, a few times at
# most: a key that arrives before Wine has given the window the focus is lost.
e2e_press_until_exit() {
    local window=$1 keys=$2
    for _ in 1 2 3; do
        e2e_focus "$window"
        xdotool key "$keys"
        for _ in $(seq 1 30); do
            kill -0 "$E2E_PID" 2>/dev/null || return 0
            sleep 0.1
        done
        echo "the program still runs after $keys; again"
    done
}

# The client area's rectangle on the screen, "W H X Y": Wine puts the GL
# drawing into a child window that covers exactly the client area.
e2e_client_geometry() {
    local window=$1 child
    child=$(xwininfo -children -id "$window" |
        sed -n 's/^ *0x[0-9a-f]* [^:]*: ()  \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\) .*/\1 \2 \3 \4/p' |
        head -n 1)
    [ -n "$child" ] || e2e_fail "no client window inside the demo's window"
    echo "$child"
}

# A screenshot of the client area only.
e2e_client_shot() {
    local window=$1 out=$2 w h x y
    read -r w h x y <<<"$(e2e_client_geometry "$window")"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out" ||
        e2e_fail "screenshot failed"
}
