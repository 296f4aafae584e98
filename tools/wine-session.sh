# shellcheck shell=bash
# Sourced by the scripts that run Windows programs: starts a virtual display
# (unless one is given) and a persistent Wine server in a fresh prefix, and
# stops both again when the calling script exits, also on failure, so that no
# process is left holding the caller's output open. A display or Wine that
# cannot be had ends the caller with exit code 1.
#
#   source tools/wine-session.sh     then: wine program.exe ...
#   source tools/wine-session.sh --display-only     only the virtual display
# Honours QUORRELIN_DISPLAY (the first display number to try for Xvfb) and
# QUORRELIN_WINEPREFIX (a prefix to reuse instead of a fresh one).
source "$(dirname "${BASH_SOURCE[0]}")/lib/session.sh"

if [ -z "${DISPLAY:-}" ] || [ -n "${CI:-}" ] || [ -n "${QUORRELIN_DISPLAY:-}" ]; then
  must session_start_display 90
fi
if [ "${1:-}" != "--display-only" ]; then
  must session_start_wine
fi
