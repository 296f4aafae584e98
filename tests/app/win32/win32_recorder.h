// A recording Win32 table for the shell's tests: every entry notes its call
// and, unless told otherwise, forwards to the real function. A test can make
// one occurrence of a call fail, script ticks and messages, and read back
// the records the shell handed over. Message boxes are captured, never shown.
#pragma once

#include "app/win32/api.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ShownBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

struct CreateWindowCall {
    DWORD exStyle;
    std::string className;
    std::string title;
    DWORD style;
    int x, y, width, height;
    HWND parent;
    HMENU menu;
    HINSTANCE instance;
    void* param;
};

struct DefWindowProcCall {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// One scripted PeekMessageA answer: a message, or none waiting.
struct PeekAnswer {
    bool waiting;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
PeekAnswer NoMessage();
PeekAnswer Message(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

struct Win32Recorder {
    // Calls in order, by name, most with their telling arguments, as in
    // "ShowCursor(0)" or "wglMakeCurrent(dc,null)". Handles are named for
    // what they are: "window", "dc" and "rc" for the shell's own (the
    // globals as they stand at the call), "null", or "other".
    std::vector<std::string> calls;
    std::vector<ShownBox> boxes;
    // What the real functions answered, by name, last call wins.
    std::vector<std::pair<std::string, long>> results;

    std::optional<WNDCLASSA> registeredClass;
    std::string registeredClassName;
    std::optional<CreateWindowCall> createdWindow;
    std::optional<PIXELFORMATDESCRIPTOR> chosenFormat;
    std::optional<PIXELFORMATDESCRIPTOR> setFormat;
    int setFormatNumber = 0;
    int chosenFormatNumber = 0;
    std::optional<DEVMODEA> displayMode;
    DWORD displayFlags = 0;
    HINSTANCE unregisterInstance = nullptr;
    std::vector<std::string> titles;
    std::vector<DefWindowProcCall> defaultCalls;

    // The display is never really switched; this is what the switch says.
    LONG displayChangeResult = DISP_CHANGE_SUCCESSFUL;
    // When set, DefWindowProcA answers this and does not forward.
    std::optional<LRESULT> defaultResult;
    // Scripted answers; the real functions once a script runs out.
    std::deque<DWORD> ticks;
    std::deque<PeekAnswer> peeks;
    // Runs after every SwapBuffers, with the number of frames so far.
    std::function<void(int)> afterSwap;
    std::vector<int32_t> elapsedAtSwap;
    int swaps = 0;

    // The occurrence-th call of name (1 = the next one) reports failure.
    // Calls that release something still release it first.
    void Fail(const std::string& name, int occurrence = 1);

    // Names of the calls only, arguments cut off.
    std::vector<std::string> Names() const;
    // The calls that came after the first call named first.
    std::vector<std::string> NamesFrom(const std::string& first) const;
    std::vector<std::string> BoxTexts() const;
    long ResultOf(const std::string& name) const;

    std::string failing;
    int failCountdown = 0;
    bool ShouldFail(const std::string& name);
};

// The recorder now behind the table, reset.
Win32Recorder& InstallWin32Recorder();
