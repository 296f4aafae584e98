// The process's start: fault handler, floating-point set-up, then the
// application; returns the exit code.
#pragma once

struct HINSTANCE__;

// 0 after a normal end, 1 when the window could not be opened.
int StartProgram(HINSTANCE__* instance);
