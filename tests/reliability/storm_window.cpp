// Part of the message storm that xdotool cannot send without a window
// manager: minimises and restores the demo's window, and moves the focus
// away to a window of its own and back, the given number of rounds. Prints
// how many of each it sent.
//   storm_window.exe <rounds>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
    HWND demo = FindWindowA("OpenGL", nullptr);
    if (demo == nullptr) {
        std::printf("no demo window\n");
        return 1;
    }
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "StormFocus";
    RegisterClassA(&windowClass);
    HWND other =
        CreateWindowExA(0, "StormFocus", "Storm focus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 900, 700,
                        200, 150, nullptr, nullptr, windowClass.hInstance, nullptr);
    int minimised = 0;
    int restored = 0;
    int focusChanges = 0;
    for (int round = 0; round < rounds; ++round) {
        ShowWindow(demo, SW_MINIMIZE);
        ++minimised;
        Pump();
        Sleep(30);
        ShowWindow(demo, SW_RESTORE);
        ++restored;
        Pump();
        Sleep(30);
        SetForegroundWindow(other);
        SetFocus(other);
        Pump();
        Sleep(20);
        SetForegroundWindow(demo);
        focusChanges += 2;
        Pump();
        Sleep(20);
    }
    DestroyWindow(other);
    std::printf("minimised=%d restored=%d focus=%d\n", minimised, restored, focusChanges);
    return 0;
}
