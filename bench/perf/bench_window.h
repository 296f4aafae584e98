// The demo's window for the benchmark programs: the same class styles,
// window styles, outer size at the top-left corner, pixel format and GL
// context, but a window procedure that leaves every message to the default.
// Sets windowHandle, deviceContext and renderContext.
#pragma once

#include <cstdint>

// False, with a line on stderr, when any step fails.
bool OpenBenchWindow(int32_t width, int32_t height);
void CloseBenchWindow();
// Prints "client <width> <height>", the client area that the window really
// got, for the report.
void PrintBenchClientSize();
