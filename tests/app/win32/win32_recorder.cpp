/*
 * Puts recording functions into the shell's Win32 table, so that a test can see what the shell
 * asked for, in which order, while the real system still does most of the work. The fakes share
 * one recorder: they write down the call, consult its scripts and its failure order, and then
 * forward through the default table. Calls that acquire something and are told to fail skip the
 * real function, while calls that release something run it first and only misreport the result.
 * InstallWin32Recorder wipes that recorder, so scripts and failures have to be set after it.
 */
#include "tests/app/win32/win32_recorder.h"

#include "app/win32/internal.h"
#include "core/state.h"

#include <cstdio>

namespace {

// Win32 function pointers have no room for a context argument, so the fakes can reach their state
// only through this object. It is reset in place, which keeps references handed out earlier valid.
Win32Recorder recorder;

// Forwarding has to go through the default table: a call through win32 would land in the same fake
// again and recurse without end.
const Win32Api& Real() {
    return DefaultWin32();
}

const char* Null(const void* p) {
    return p == nullptr ? "null" : "set";
}

// A handle as the call got it: the shell's own, none, or some other one.
const char* Window(HWND window) {
    // Null is tested first, because windowHandle may be null too and a null handle would then be
    // named "window". The global is read at the call, so a handle the shell has already cleared
    // from it shows as "other".
    return window == nullptr ? "null" : window == windowHandle ? "window" : "other";
}
const char* Dc(HDC dc) {
    return dc == nullptr ? "null" : dc == deviceContext ? "dc" : "other";
}
const char* Rc(HGLRC context) {
    return context == nullptr ? "null" : context == renderContext ? "rc" : "other";
}

// The fakes note a call before they forward it, so calls made by the window procedure while the
// real function runs come after the outer one in the list.
void Note(const std::string& call) {
    recorder.calls.push_back(call);
}

// Keeps the real answer before a forced failure covers it, so a test can tell that a release
// worked although the shell was told it did not. The cast to long limits it to numeric results,
// not handles.
template <typename T> T Answered(const char* name, T result) {
    recorder.results.emplace_back(name, static_cast<long>(result));
    return result;
}

HMODULE WINAPI FakeGetModuleHandleA(LPCSTR name) {
    Note("GetModuleHandleA");
    return Real().GetModuleHandleA(name);
}

DWORD WINAPI FakeGetTickCount() {
    Note("GetTickCount");
    // With ticks {100, 116} the first two calls get those values and the third reads the real
    // clock, which has no relation to the script.
    if (recorder.ticks.empty())
        return Real().GetTickCount();
    const DWORD tick = recorder.ticks.front();
    recorder.ticks.pop_front();
    return tick;
}

HCURSOR WINAPI FakeLoadCursorA(HINSTANCE instance, LPCSTR name) {
    char call[64];
    // A system cursor's name is a number packed into the pointer, so it is printed as one and
    // never read as text: IDC_ARROW gives "LoadCursorA(null,32512)".
    std::snprintf(call, sizeof call, "LoadCursorA(%s,%lu)", Null(instance),
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(name)));
    Note(call);
    return Real().LoadCursorA(instance, name);
}

int WINAPI FakeShowCursor(BOOL show) {
    Note(show ? "ShowCursor(1)" : "ShowCursor(0)");
    return Real().ShowCursor(show);
}

ATOM WINAPI FakeRegisterClassA(const WNDCLASSA* windowClass) {
    Note("RegisterClassA");
    recorder.registeredClass = *windowClass;
    // The copied record holds only a pointer to the name, so the characters are copied separately.
    // The name has to be a string here, not an atom.
    recorder.registeredClassName = windowClass->lpszClassName;
    if (recorder.ShouldFail("RegisterClassA"))
        return 0;
    return Real().RegisterClassA(windowClass);
}

BOOL WINAPI FakeUnregisterClassA(LPCSTR name, HINSTANCE instance) {
    Note(std::string("UnregisterClassA(") + name + ")");
    recorder.unregisterInstance = instance;
    // The class is really gone even when the shell is told FALSE, so a forced failure leaves
    // nothing registered for the next test.
    const BOOL done = Answered("UnregisterClassA", Real().UnregisterClassA(name, instance));
    return recorder.ShouldFail("UnregisterClassA") ? FALSE : done;
}

LONG WINAPI FakeChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    Note(std::string("ChangeDisplaySettingsA(") + Null(mode) + "," + std::to_string(flags) + ")");
    // A null mode asks for the desktop's own mode back. It leaves the recorded mode in place and
    // succeeds whatever displayChangeResult says, but its flags still replace the earlier ones.
    if (mode != nullptr)
        recorder.displayMode = *mode;
    recorder.displayFlags = flags;
    return mode == nullptr ? DISP_CHANGE_SUCCESSFUL : recorder.displayChangeResult;
}

HWND WINAPI FakeCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x,
                                int y, int width, int height, HWND parent, HMENU menu,
                                HINSTANCE instance, LPVOID param) {
    Note("CreateWindowExA");
    // Recorded ahead of the failure check, so the arguments can be read even when creation is
    // refused. Class name and title become strings and so must not be null.
    recorder.createdWindow = CreateWindowCall{exStyle, className, title,  style, x,        y,
                                              width,   height,    parent, menu,  instance, param};
    if (recorder.ShouldFail("CreateWindowExA"))
        return nullptr;
    return Real().CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent,
                                  menu, instance, param);
}

BOOL WINAPI FakeDestroyWindow(HWND window) {
    Note(std::string("DestroyWindow(") + Window(window) + ")");
    const BOOL done = Answered("DestroyWindow", Real().DestroyWindow(window));
    return recorder.ShouldFail("DestroyWindow") ? FALSE : done;
}

BOOL WINAPI FakeShowWindow(HWND window, int command) {
    Note(std::string("ShowWindow(") + Window(window) + "," + std::to_string(command) + ")");
    return Real().ShowWindow(window, command);
}

BOOL WINAPI FakeSetForegroundWindow(HWND window) {
    Note(std::string("SetForegroundWindow(") + Window(window) + ")");
    return Real().SetForegroundWindow(window);
}

HWND WINAPI FakeSetFocus(HWND window) {
    Note(std::string("SetFocus(") + Window(window) + ")");
    return Real().SetFocus(window);
}

UINT_PTR WINAPI FakeSetTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC callback) {
    Note(std::string("SetTimer(") + Window(window) + "," + std::to_string(id) + "," +
         std::to_string(period) + "," + (callback == nullptr ? "null" : "set") + ")");
    return Real().SetTimer(window, id, period, callback);
}

BOOL WINAPI FakeSetWindowTextA(HWND window, LPCSTR text) {
    Note("SetWindowTextA");
    recorder.titles.push_back(text);
    return Real().SetWindowTextA(window, text);
}

int WINAPI FakeMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    Note(std::string("MessageBoxA(") + text + ")");
    recorder.boxes.push_back({owner, text, caption, type});
    // The real function is never called, since a modal box would hold up the test run until
    // someone closed it.
    return IDOK;
}

BOOL WINAPI FakePeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
    char call[64];
    std::snprintf(call, sizeof call, "PeekMessageA(%s,%u,%u,%u)", Null(window), first, last,
                  remove);
    Note(call);
    // A scripted answer ignores the window, the range and the remove flag: it is used up even by a
    // call that asks to leave the message queued.
    if (recorder.peeks.empty())
        return Real().PeekMessageA(message, window, first, last, remove);
    const PeekAnswer answer = recorder.peeks.front();
    recorder.peeks.pop_front();
    // As nothing is waiting, the caller's message keeps its old contents.
    if (!answer.waiting)
        return FALSE;
    *message = MSG{};
    // Addressed to the shell's window, so that dispatching the message reaches that window's
    // procedure.
    message->hwnd = windowHandle;
    message->message = answer.message;
    message->wParam = answer.wParam;
    message->lParam = answer.lParam;
    return TRUE;
}

BOOL WINAPI FakeTranslateMessage(const MSG* message) {
    Note("TranslateMessage");
    return Real().TranslateMessage(message);
}

LRESULT WINAPI FakeDispatchMessageA(const MSG* message) {
    Note("DispatchMessageA(" + std::to_string(message->message) + ")");
    return Real().DispatchMessageA(message);
}

void WINAPI FakePostQuitMessage(int code) {
    Note("PostQuitMessage(" + std::to_string(code) + ")");
    Real().PostQuitMessage(code);
}

LRESULT WINAPI FakeDefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Kept apart from calls, so the messages the system sends during window creation do not mix
    // into the ordered list.
    recorder.defaultCalls.push_back({window, message, wParam, lParam});
    // Tests whether a result was set, not its value, so a scripted 0 counts as an answer.
    if (recorder.defaultResult)
        return *recorder.defaultResult;
    return Real().DefWindowProcA(window, message, wParam, lParam);
}

HDC WINAPI FakeGetDC(HWND window) {
    Note(std::string("GetDC(") + Window(window) + ")");
    if (recorder.ShouldFail("GetDC"))
        return nullptr;
    return Real().GetDC(window);
}

int WINAPI FakeReleaseDC(HWND window, HDC dc) {
    Note(std::string("ReleaseDC(") + Window(window) + "," + Dc(dc) + ")");
    const int done = Answered("ReleaseDC", Real().ReleaseDC(window, dc));
    return recorder.ShouldFail("ReleaseDC") ? 0 : done;
}

int WINAPI FakeChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* format) {
    Note(std::string("ChoosePixelFormat(") + Dc(dc) + ")");
    recorder.chosenFormat = *format;
    if (recorder.ShouldFail("ChoosePixelFormat"))
        return 0;
    // Stored so that a test can compare it with the number later given to SetPixelFormat. After a
    // forced failure it keeps its former value.
    recorder.chosenFormatNumber = Real().ChoosePixelFormat(dc, format);
    return recorder.chosenFormatNumber;
}

BOOL WINAPI FakeSetPixelFormat(HDC dc, int number, const PIXELFORMATDESCRIPTOR* format) {
    Note(std::string("SetPixelFormat(") + Dc(dc) + ")");
    recorder.setFormat = *format;
    recorder.setFormatNumber = number;
    if (recorder.ShouldFail("SetPixelFormat"))
        return FALSE;
    return Real().SetPixelFormat(dc, number, format);
}

BOOL WINAPI FakeSwapBuffers(HDC dc) {
    Note(std::string("SwapBuffers(") + Dc(dc) + ")");
    // Taken before the hook below runs, so it is the time the frame was drawn with, even if the
    // hook changes elapsedTime.
    recorder.elapsedAtSwap.push_back(elapsedTime);
    const BOOL done = Real().SwapBuffers(dc);
    ++recorder.swaps;
    // The count is already raised, so the hook sees 1 after the first frame. An unset hook must be
    // skipped, because calling an empty std::function throws.
    if (recorder.afterSwap)
        recorder.afterSwap(recorder.swaps);
    return done;
}

HGLRC WINAPI FakeWglCreateContext(HDC dc) {
    Note(std::string("wglCreateContext(") + Dc(dc) + ")");
    if (recorder.ShouldFail("wglCreateContext"))
        return nullptr;
    return Real().wglCreateContext(dc);
}

BOOL WINAPI FakeWglMakeCurrent(HDC dc, HGLRC context) {
    Note(std::string("wglMakeCurrent(") + Dc(dc) + "," + Rc(context) + ")");
    // Making current acquires; with a null context it releases, which the
    // fake still does when told to report failure.
    if (context != nullptr) {
        // Acquiring and releasing share one countdown: with Fail("wglMakeCurrent", 2), one
        // successful acquire is followed by a release that reports failure.
        if (recorder.ShouldFail("wglMakeCurrent"))
            return FALSE;
        return Real().wglMakeCurrent(dc, context);
    }
    const BOOL done = Answered("wglMakeCurrent", Real().wglMakeCurrent(dc, context));
    return recorder.ShouldFail("wglMakeCurrent") ? FALSE : done;
}

BOOL WINAPI FakeWglDeleteContext(HGLRC context) {
    Note(std::string("wglDeleteContext(") + Rc(context) + ")");
    const BOOL done = Answered("wglDeleteContext", Real().wglDeleteContext(context));
    return recorder.ShouldFail("wglDeleteContext") ? FALSE : done;
}

} // namespace

PeekAnswer NoMessage() {
    return {false, 0, 0, 0};
}

PeekAnswer Message(UINT message, WPARAM wParam, LPARAM lParam) {
    return {true, message, wParam, lParam};
}

// Only one order is held at a time, so a second call replaces the first.
void Win32Recorder::Fail(const std::string& name, int occurrence) {
    failing = name;
    failCountdown = occurrence;
}

bool Win32Recorder::ShouldFail(const std::string& name) {
    if (name != failing || failCountdown == 0)
        return false;
    // With occurrence 2, the first matching call takes the count to 1 and passes, the second takes
    // it to 0 and fails, and later ones stop at the zero test above. Each question counts, so a
    // fake must ask just once per call.
    return --failCountdown == 0;
}

std::vector<std::string> Win32Recorder::Names() const {
    std::vector<std::string> names;
    // "ShowCursor(0)" becomes "ShowCursor"; a call noted without a bracket is kept whole, as find
    // then gives npos.
    for (const std::string& call : calls)
        names.push_back(call.substr(0, call.find('(')));
    return names;
}

// The named call itself is included: from A, B, C, asking for B gives B, C. If it was never made
// the list is empty.
std::vector<std::string> Win32Recorder::NamesFrom(const std::string& first) const {
    std::vector<std::string> names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == first)
            return std::vector<std::string>(names.begin() + static_cast<long>(i), names.end());
    return {};
}

std::vector<std::string> Win32Recorder::BoxTexts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : boxes)
        texts.push_back(box.text);
    return texts;
}

// Searches from the back, so the latest answer wins. Only calls that go through Answered leave
// one; for others the result is -1.
long Win32Recorder::ResultOf(const std::string& name) const {
    for (auto it = results.rbegin(); it != results.rend(); ++it)
        if (it->first == name)
            return it->second;
    return -1;
}

Win32Recorder& InstallWin32Recorder() {
    recorder = Win32Recorder{};
    win32.GetModuleHandleA = FakeGetModuleHandleA;
    win32.GetTickCount = FakeGetTickCount;
    win32.LoadCursorA = FakeLoadCursorA;
    win32.ShowCursor = FakeShowCursor;
    win32.RegisterClassA = FakeRegisterClassA;
    win32.UnregisterClassA = FakeUnregisterClassA;
    win32.ChangeDisplaySettingsA = FakeChangeDisplaySettingsA;
    win32.CreateWindowExA = FakeCreateWindowExA;
    win32.DestroyWindow = FakeDestroyWindow;
    win32.ShowWindow = FakeShowWindow;
    win32.SetForegroundWindow = FakeSetForegroundWindow;
    win32.SetFocus = FakeSetFocus;
    win32.SetTimer = FakeSetTimer;
    win32.SetWindowTextA = FakeSetWindowTextA;
    win32.MessageBoxA = FakeMessageBoxA;
    win32.PeekMessageA = FakePeekMessageA;
    win32.TranslateMessage = FakeTranslateMessage;
    win32.DispatchMessageA = FakeDispatchMessageA;
    win32.PostQuitMessage = FakePostQuitMessage;
    win32.DefWindowProcA = FakeDefWindowProcA;
    win32.GetDC = FakeGetDC;
    win32.ReleaseDC = FakeReleaseDC;
    win32.ChoosePixelFormat = FakeChoosePixelFormat;
    win32.SetPixelFormat = FakeSetPixelFormat;
    win32.SwapBuffers = FakeSwapBuffers;
    win32.wglCreateContext = FakeWglCreateContext;
    win32.wglMakeCurrent = FakeWglMakeCurrent;
    win32.wglDeleteContext = FakeWglDeleteContext;
    return recorder;
}
