# Sourced by the soak and storm scripts: starts quorrelin.exe under Wine in a
# scratch directory beside its picture and finds the Linux process that runs
# it and the X window it draws in.
#   demo_start <windows build dir>   sets demo_pid, demo_window, demo_dir
#   demo_stop                        Escape, then sets demo_exit
# Uses the Wine session of the caller, or starts one (tools/wine-session.sh).

if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"
fi

demo_start() {
  local build=$1
  # The measurements below take the X window to be the client area, as it is
  # with Wine's default window handling; other scripts of the same session
  # may have had Wine draw its own frame instead.
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Decorated /f >/dev/null 2>&1 || true
  demo_dir=$(mktemp -d /tmp/quorrelin-demo.XXXXXX)
  cp "$build/bin/quorrelin.exe" "$build/bin/background.bmp" "$demo_dir/" || return 1
  (cd "$demo_dir" && exec wine quorrelin.exe </dev/null >/dev/null 2>&1) &
  demo_launcher=$!
  demo_pid=""
  demo_window=""
  for _ in $(seq 1 200); do
    # The process whose command line names the exe: the launcher itself
    # once Wine has taken it over, or one of its children.
    for candidate in $demo_launcher $(pgrep -P "$demo_launcher" 2>/dev/null); do
      if tr '\0' ' ' <"/proc/$candidate/cmdline" 2>/dev/null | grep -q 'quorrelin\.exe'; then
        demo_pid=$candidate
      fi
    done
    demo_window=$(xdotool search --name '^Quorrelin by Orbelund' 2>/dev/null | head -1)
    [ -n "$demo_pid" ] && [ -n "$demo_window" ] && return 0
    sleep 0.1
  done
  echo "the demo did not start" >&2
  return 1
}

demo_title() {
  xdotool getwindowname "$demo_window" 2>/dev/null
}

demo_stop() {
  local window
  for _ in $(seq 1 50); do
    kill -0 "$demo_launcher" 2>/dev/null || break
    for window in $(xdotool search --name '^Quorrelin by Orbelund' 2>/dev/null); do
      xdotool windowfocus --sync "$window" 2>/dev/null
      xdotool key --window "$window" Escape 2>/dev/null
      xdotool key Escape 2>/dev/null
    done
    sleep 0.2
  done
  if kill -0 "$demo_launcher" 2>/dev/null; then
    echo "Escape did not end the demo" >&2
    kill "$demo_launcher" 2>/dev/null
  fi
  wait "$demo_launcher"
  demo_exit=$?
  rm -rf "$demo_dir"
}
