// Prints the message boxes that are open on the desktop: for each, its
// caption, its text, which icon it shows and whether it has an owner, one
// line each, with
// control characters written as \r and \n. Exit code 1 when there is none.
// The scripts that drive the real exe under Wine read the boxes with it
// before xdotool dismisses them.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Escaped(const char* text) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\r')
            out += "\\r";
        else if (*c == '\n')
            out += "\\n";
        else
            out += *c;
    }
    return out;
}

// The pixels of a rectangle of the screen as 32-bit values.
std::vector<uint32_t> Capture(HDC source, int x, int y, int width, int height) {
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), &format, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// Icon handles do not cross processes here, so the icon is told by what the
// box shows: the control's pixels against each system icon drawn the same
// size on the same background.
const char* IconName(HWND control) {
    if (SendMessageA(control, STM_GETICON, 0, 0) == 0)
        return "none";
    RECT area;
    GetWindowRect(control, &area);
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return "none";
    HDC screen = GetDC(nullptr);
    std::vector<uint32_t> shown = Capture(screen, area.left, area.top, width, height);
    bool blank = true;
    for (uint32_t pixel : shown)
        blank = blank && pixel == shown.front();
    if (blank) {
        ReleaseDC(nullptr, screen);
        return "none";
    }
    struct Known {
        LPCSTR id;
        const char* name;
    } known[] = {{IDI_HAND, "stop"},
                 {IDI_QUESTION, "question"},
                 {IDI_EXCLAMATION, "exclamation"},
                 {IDI_ASTERISK, "information"}};
    // Each icon drawn at its own size and at the control's: Wine 8's box
    // draws it at its own, pixel for pixel as here; Wine 10's does not. The
    // icon whose drawing differs in the fewest pixels, if it
    // is plainly the nearest (under a tenth of the pixels, and half as many
    // as any other icon's), names it; the same drawing names it at once.
    const char* name = "other";
    size_t best = shown.size();
    size_t second = shown.size();
    const char* bestName = "other";
    for (const Known& k : known) {
        size_t nearest = shown.size();
        for (int side : {0, 1}) {
            HDC memory = CreateCompatibleDC(screen);
            HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
            HGDIOBJ old = SelectObject(memory, bitmap);
            // The box's background, from the control's bottom-right corner.
            HBRUSH background = CreateSolidBrush(RGB(GetBValue(shown.back() & 0xFFFFFF),
                                                     GetGValue(shown.back() & 0xFFFFFF),
                                                     GetRValue(shown.back() & 0xFFFFFF)));
            RECT all = {0, 0, width, height};
            FillRect(memory, &all, background);
            DeleteObject(background);
            DrawIconEx(memory, 0, 0, LoadIconA(nullptr, k.id), side ? width : 0, side ? height : 0,
                       0, nullptr, DI_NORMAL);
            std::vector<uint32_t> drawn = Capture(memory, 0, 0, width, height);
            SelectObject(memory, old);
            DeleteObject(bitmap);
            DeleteDC(memory);
            size_t differing = 0;
            for (size_t i = 0; i < shown.size() && i < drawn.size(); ++i)
                differing += (drawn[i] & 0xFFFFFF) != (shown[i] & 0xFFFFFF) ? 1 : 0;
            nearest = differing < nearest ? differing : nearest;
        }
        if (nearest < best) {
            second = best;
            best = nearest;
            bestName = k.name;
        } else if (nearest < second) {
            second = nearest;
        }
    }
    if (best == 0 || (best * 10 < shown.size() && best * 2 <= second))
        name = bestName;
    ReleaseDC(nullptr, screen);
    return name;
}

struct BoxParts {
    std::string text;
    // "none", a system icon's name ("stop" for the error icon) or "other".
    const char* icon = "none";
};

BOOL CALLBACK ReadPart(HWND child, LPARAM data) {
    BoxParts& parts = *reinterpret_cast<BoxParts*>(data);
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0)
        return TRUE;
    LONG style = GetWindowLongA(child, GWL_STYLE);
    if ((style & SS_TYPEMASK) == SS_ICON) {
        if (IsWindowVisible(child)) {
            parts.icon = IconName(child);
        }
        return TRUE;
    }
    char text[1024] = {};
    GetWindowTextA(child, text, sizeof text);
    if (text[0] != '\0')
        parts.text = text;
    return TRUE;
}

int found = 0;

BOOL CALLBACK ReadBox(HWND window, LPARAM) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    char caption[256] = {};
    GetWindowTextA(window, caption, sizeof caption);
    BoxParts parts;
    EnumChildWindows(window, ReadPart, reinterpret_cast<LPARAM>(&parts));
    std::printf("box caption=[%s] text=[%s] icon=%s owner=%s\n", Escaped(caption).c_str(),
                Escaped(parts.text.c_str()).c_str(), parts.icon,
                GetWindow(window, GW_OWNER) != nullptr ? "yes" : "no");
    ++found;
    return TRUE;
}

} // namespace

int main() {
    EnumWindows(ReadBox, 0);
    std::fflush(stdout);
    return found > 0 ? 0 : 1;
}
