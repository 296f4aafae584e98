// Ctrl+C, SIGINT and SIGTERM end the native program at any moment, a
// message box open or not, and nothing of it stays behind.
#pragma once

// Before SDL starts and before any box: SIGINT and SIGTERM take their default
// action, unless they came ignored (as the GNU coding standards have it: a
// script's background job, started with SIGINT ignored, is not ended by a
// Ctrl+C meant for the foreground); blocked ones are unblocked. SDL installs
// no handler of its own in their place, and every child the process forks
// (SDL shows its X11 boxes from one) is killed when the process ends.
//
// The default action needs no handler, so nothing runs in signal context:
// the kernel ends the process where it stands, the X server takes its
// windows away with the connection, and the shell reports 128 + the signal's
// number (130 for SIGINT, 143 for SIGTERM).
void InstallStopSignals();
