#include "app/sdl/reporter.h"

#include "app/sdl/box_text.h"
#include "app/sdl/library_lines.h"
#include "app/sdl/shell_state.h"
#include "core/posix_calls.h"
#include "core/platform.h"

#include <SDL.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <langinfo.h>
#include <unistd.h>

namespace {

uint32_t BoxFlags(unsigned type) {
    // SDL has no box without an icon; the plain "information" kind is the
    // nearest to MB_OK alone.
    return (type & MessageIconError) != 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
}

// The fault handler runs with its own signal blocked (no SA_NODEFER), and
// nothing else in the program blocks these. sigprocmask and sigismember
// are safe in a signal handler.
bool InFaultHandler() {
    sigset_t blocked;
    if (sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0)
        return true;
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        if (sigismember(&blocked, signalNumber) == 1)
            return true;
    }
    return false;
}

void WriteAll(const char* bytes, size_t length) {
    WriteDescriptor(UserStandardError(), bytes, length);
}

// How many bytes at at make a control character: 1 for C0 and DEL, 2 for a
// C1 character in UTF-8 (U+0080 to U+009F: U+009B is a terminal's CSI), 0
// for anything else. at[1] may be the terminating NUL.
size_t ControlBytes(const char* at) {
    const auto first = static_cast<unsigned char>(at[0]);
    if (first < 0x20 || first == 0x7F)
        return first == 0 ? 0 : 1;
    const auto second = static_cast<unsigned char>(at[1]);
    return first == 0xC2 && second >= 0x80 && second <= 0x9F ? 2 : 0;
}

// byte as a backslash and three octal digits.
void OctalEscape(char byte, char (&escaped)[5]) {
    const auto value = static_cast<unsigned char>(byte);
    escaped[0] = '\\';
    escaped[1] = static_cast<char>('0' + ((value >> 6) & 7));
    escaped[2] = static_cast<char>('0' + ((value >> 3) & 7));
    escaped[3] = static_cast<char>('0' + (value & 7));
    escaped[4] = '\0';
}

// One line of text, its control characters escaped.
void WriteLine(const char* line, size_t length) {
    static const char prefix[] = "quorrelin: ";
    WriteAll(prefix, sizeof prefix - 1);
    size_t plain = 0;
    for (size_t i = 0; i < length;) {
        size_t control = ControlBytes(line + i);
        if (control == 0 || i + control > length) {
            ++i;
            continue;
        }
        WriteAll(line + plain, i - plain);
        for (; control > 0; --control, ++i) {
            char escaped[5];
            OctalEscape(line[i], escaped);
            WriteAll(escaped, 4);
        }
        plain = i;
    }
    WriteAll(line + plain, length - plain);
    WriteAll("\n", 1);
}

bool AllAscii(const char* text) {
    for (; *text != '\0'; ++text) {
        if ((static_cast<unsigned char>(*text) & 0x80) != 0)
            return false;
    }
    return true;
}

// Whether the locale the environment names (what SDL's box sets before it
// draws) takes UTF-8.
bool EnvironmentLocaleIsUtf8() {
    locale_t named = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (named == static_cast<locale_t>(nullptr))
        return false;
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, named), "UTF-8") == 0;
    freelocale(named);
    return utf8;
}

// SDL's X11 box draws its text in the environment's locale, which it sets
// itself: under LC_ALL=C a text with a non-ASCII name ended at its first
// such character. Our texts are UTF-8, so for such a text the box is drawn
// in C.UTF-8 (glibc's own, present everywhere), and the environment put
// back after.
class Utf8ForTheBox {
  public:
    explicit Utf8ForTheBox(const char* text) {
        if (AllAscii(text) || EnvironmentLocaleIsUtf8())
            return;
        const char* old = std::getenv("LC_ALL");
        hadOld_ = old != nullptr;
        if (hadOld_)
            std::snprintf(old_, sizeof old_, "%s", old);
        changed_ = setenv("LC_ALL", "C.UTF-8", 1) == 0;
    }
    ~Utf8ForTheBox() {
        if (!changed_)
            return;
        if (hadOld_)
            setenv("LC_ALL", old_, 1);
        else
            unsetenv("LC_ALL");
    }
    Utf8ForTheBox(const Utf8ForTheBox&) = delete;
    Utf8ForTheBox& operator=(const Utf8ForTheBox&) = delete;

  private:
    bool changed_ = false;
    bool hadOld_ = false;
    char old_[128] = "";
};

// A line of id about the file at path, its name escaped. Static: the
// out-of-memory report may come while one is written.
const char* AboutFile(MessageId id, const char* path, const char* text) {
    static char name[4 * PATH_MAX + 1];
    EscapeFileName(path, name, sizeof name);
    static char line[sizeof name + 300];
    FormatMessage(line, sizeof line, id, name, text);
    return line;
}

} // namespace

void OpenClosedStandardStreams() {
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: this one, as those below are open.
        const int opened = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != stream)
            close(opened);
    }
}

void WriteToStandardError(const char* text) {
    // Each line of the text on a line of its own, named by the program; the
    // box's caption stays in the box.
    while (*text != '\0') {
        const size_t length = std::strcspn(text, "\r\n");
        if (length > 0)
            WriteLine(text, length);
        text += length;
        text += std::strspn(text, "\r\n");
    }
}

void ShowBoxSdl(const char* text, const char* caption, unsigned type) {
    // SDL's box is as wide as its longest line: wrapped and shortened here
    // so that it fits the screen. Static: the out-of-memory report comes here.
    static char fitted[BoxTextBytes];
    FitBoxText(text, fitted);
    // No owner window, as on Windows. Without a display the box cannot be
    // shown, and the line on standard error is all there is: what Xlib says
    // of the box's own connection (a refused one, again) is dropped.
    const bool keeping = KeepLibraryLines(KeptLines::StreamAndDescriptor);
    {
        const Utf8ForTheBox utf8(fitted);
        SDL_ShowSimpleMessageBox(BoxFlags(type), caption, fitted, nullptr);
    }
    if (keeping)
        ReleaseLibraryLines(nullptr, 0, "");
}

void ShowMessageSdl(const char* text, const char* caption, unsigned type) {
    WriteToStandardError(text);
    ShowBoxSdl(text, caption, type);
}

void ShowFatalMessageSdl(const char* text, const char* caption, unsigned type) {
    if (InFaultHandler()) {
        WriteToStandardError(text);
        return;
    }
    // Outside a fault's handler the report is memory exhausted: said so in
    // words, naming the picture it was for, before the exe's report.
    // Static, and no allocation: there is no memory left.
    static char shown[4 * PATH_MAX + 400];
    if (sdlShell.picturePath[0] != '\0')
        std::snprintf(shown, sizeof shown, "%s\n%s",
                      AboutFile(MessageId::OutOfMemory, sdlShell.picturePath, ""), text);
    else
        std::snprintf(shown, sizeof shown, "%s", text);
    WriteToStandardError(shown);
    ShowBoxSdl(shown, caption, type);
}

void ReportShellError(const char* text) {
    platform.showMessage(text, "Error", MessageOk | MessageIconError);
}

int PrintText(const char* text) {
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    const int error = errno;
    char line[200];
    FormatMessage(line, sizeof line, MessageId::WriteError, std::strerror(error));
    WriteToStandardError(line);
    return FailureExitCode;
}

int RefuseCommandLine(const char* refusal) {
    // As GNU's tools have it: the refusal named by the program, then where
    // the usage is on a line of its own.
    WriteToStandardError(refusal);
    const char* tryHelp = MessageText(MessageId::TryHelp);
    WriteAll(tryHelp, std::strlen(tryHelp));
    WriteAll("\n", 1);
    char text[400];
    std::snprintf(text, sizeof text, "%s\n%s", refusal, tryHelp);
    // Started from a menu or a file manager, standard error goes where
    // nobody reads it: then the refusal is in a box too, as every other
    // refusal is. At a terminal the line is enough.
    if (isatty(STDERR_FILENO) == 0) {
        ShowBoxSdl(text, "Quorrelin", MessageOk | MessageIconError);
        SDL_Quit();
    }
    return UsageExitCode;
}

int RefusePicture(const char* path, const char* reason) {
    platform.showMessage(AboutFile(MessageId::FileAndText, path, reason), "Quorrelin",
                         MessageOk | MessageIconError);
    return FailureExitCode;
}

void WarnAboutPicture(const char* path, const char* text, const char* caption) {
    if (caption != nullptr)
        platform.showMessage(AboutFile(MessageId::FileAndText, path, text), caption, MessageOk);
    else
        WriteToStandardError(AboutFile(MessageId::PictureWarning, path, text));
}

void EscapeFileName(const char* name, char* out, size_t size) {
    if (size == 0)
        return;
    size_t length = 0;
    size_t control = 0;
    for (; *name != '\0'; ++name) {
        char escaped[5] = {*name, '\0'};
        if (control == 0)
            control = ControlBytes(name);
        if (control > 0) {
            OctalEscape(*name, escaped);
            --control;
        } else if (*name == '\\') {
            std::memcpy(escaped, "\\\\", 3);
        }
        const size_t bytes = std::strlen(escaped);
        if (length + bytes >= size)
            break;
        std::memcpy(out + length, escaped, bytes);
        length += bytes;
    }
    out[length] = '\0';
}
