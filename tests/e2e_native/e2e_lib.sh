# Sourced by the native end-to-end scripts. Starts a virtual display of its
# own, runs the native program in a working folder of its own, and stops all
# of it again when the script ends, also on failure.
#
#   source e2e_lib.sh PROGRAM BACKGROUND   (the program and its picture)
# Honours QUORRELIN_DISPLAY: the first display number to try for Xvfb, and
# QUORRELIN_E2E_PRELOAD: a library to keep loaded in the program (see
# lsan.supp).
set -u

E2E_PROGRAM=$1
E2E_BACKGROUND=$2
E2E_TITLE="Quorrelin by Orbelund"
E2E_WORK=$(mktemp -d /tmp/quorrelin-e2e.XXXXXX)
E2E_PID=
# A command to run the program under (valgrind, say); words split on blanks.
E2E_RUNNER=${E2E_RUNNER:-}
E2E_XVFB_PID=
E2E_STATUS=
# Kept for a person to look at after the run: screenshots and the output.
E2E_KEEP=${E2E_KEEP:-$PWD/e2e-native-$(basename "$0" .sh)}
mkdir -p "$E2E_KEEP"

e2e_stop() {
    if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill -KILL -- "-$E2E_PID" 2>/dev/null
        wait "$E2E_PID" 2>/dev/null
    fi
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
    fi
    rm -rf "$E2E_WORK"
}
trap e2e_stop EXIT

e2e_fail() {
    echo "FAIL: $*"
    if [ -s "$E2E_WORK/stderr" ]; then
        echo "--- the program's standard error:"
        head -c 20000 "$E2E_WORK/stderr"
    fi
    exit 1
}

# The first free display from QUORRELIN_DISPLAY (or 150) up. Another
# server may take a number between the look and the start: then try on.
e2e_start_display() {
    local n=${QUORRELIN_DISPLAY:-150} tries=0
    while [ $tries -lt 20 ]; do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
            E2E_XVFB_PID=$!
            for _ in $(seq 1 100); do
                if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
                    export DISPLAY=":$n"
                    return 0
                fi
                kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
                sleep 0.1
            done
            kill "$E2E_XVFB_PID" 2>/dev/null
            wait "$E2E_XVFB_PID" 2>/dev/null
            E2E_XVFB_PID=
        fi
        n=$((n + 1))
        tries=$((tries + 1))
    done
    e2e_fail "no virtual display could be started"
}

# Starts the program in the working folder, with or without its picture.
e2e_start_program() {
    local with_picture=${1:-with-picture}
    rm -f "$E2E_WORK/background.bmp"
    if [ "$with_picture" = with-picture ]; then
        cp "$E2E_BACKGROUND" "$E2E_WORK/background.bmp"
    fi
    # A process group of its own: SDL shows a message box from a child
    # process, and the clean-up must reach that too.
    (cd "$E2E_WORK" &&
        exec env ${QUORRELIN_E2E_PRELOAD:+LD_PRELOAD=$QUORRELIN_E2E_PRELOAD} setsid $E2E_RUNNER "$E2E_PROGRAM" </dev/null >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr") &
    E2E_PID=$!
    E2E_STATUS=
}

# Puts into E2E_WINDOW the id of the first top-level window whose name
# matches the extended regular expression, waiting up to the given seconds.
# (xwininfo rather than xdotool search: the latter misses SDL's message
# boxes, which carry no window class.)
e2e_wait_window() {
    local pattern=$1 seconds=${2:-30}
    E2E_WINDOW=
    for _ in $(seq 1 $((seconds * 10))); do
        E2E_WINDOW=$(xwininfo -root -children 2>/dev/null |
            sed -n -E 's/^ *(0x[0-9a-f]+) "(.*)": .*$/\1 \2/p' |
            while read -r id name; do
                if [[ "$name" =~ $pattern ]]; then echo "$id"; break; fi
            done)
        [ -n "$E2E_WINDOW" ] && return 0
        kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended before a window matching '$pattern' appeared"
        sleep 0.1
    done
    e2e_fail "no window matching '$pattern' within $seconds s"
}

# Waits for the program's end and puts its exit code into E2E_STATUS.
e2e_wait_exit() {
    local seconds=${1:-20}
    for _ in $(seq 1 $((seconds * 10))); do
        if ! kill -0 "$E2E_PID" 2>/dev/null; then
            wait "$E2E_PID"
            E2E_STATUS=$?
            E2E_PID=
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "the program was still running $seconds s later"
}

e2e_expect_status() {
    [ "$E2E_STATUS" = "$1" ] || e2e_fail "exit code $E2E_STATUS, expected $1"
}

# The sanitizers write their reports to standard error.
e2e_expect_no_sanitizer_report() {
    if grep -E -q "Sanitizer|runtime error:" "$E2E_WORK/stderr"; then
        e2e_fail "a sanitizer reported"
    fi
}

e2e_keep_output() {
    cp "$E2E_WORK/stdout" "$E2E_WORK/stderr" "$E2E_KEEP/" 2>/dev/null || true
}

# Escape, held down for a while: a press whose down and up both arrive
# between two frames goes unseen, as on Windows, and a slow run (valgrind)
# draws a frame a second.
e2e_hold_escape() {
    local window=$1 seconds=${2:-1}
    xdotool keydown --window "$window" Escape 2>/dev/null
    for _ in $(seq 1 $((seconds * 10))); do
        kill -0 "$E2E_PID" 2>/dev/null || return 0
        sleep 0.1
    done
    xdotool keyup --window "$window" Escape 2>/dev/null
    return 0
}

# The window's picture, as a person sees it, into a PNG file.
e2e_screenshot() {
    local window=$1 file=$2 geometry
    geometry=$(xdotool getwindowgeometry --shell "$window") || e2e_fail "no geometry for window $window"
    local WIDTH HEIGHT X Y
    eval "$(echo "$geometry" | grep -E '^(WIDTH|HEIGHT|X|Y)=')"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$file" ||
        e2e_fail "no screenshot"
}
