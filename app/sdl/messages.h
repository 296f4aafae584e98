// Every text the native program writes of its own, in one table: an id and
// its text (a printf format where it takes arguments). Code and tests name
// the id; the wording stands only here, and in the one test that holds the
// table's texts. The texts the program shares with the exe (the reader's,
// the texture's, the fatal report) are the exe's and stay where they are.
#pragma once

#include <cstddef>
#include <cstdint>

enum class MessageId : uint8_t {
    // The command line.
    Usage,
    Version,
    UnknownOption,
    AmbiguousOption,
    OptionTakesNoArgument,
    SecondPicture,
    EmptyPicture,
    TryHelp,
    WriteError,
    // The picture.
    FileAndText,
    PictureWarning,
    OutOfMemory,
    ProgramFolderUnknown,
    // SDL's video.
    VideoDriverNotStarted,
    NoDisplaySet,
    DisplayUnreachable,
    WaylandDisplayUnreachable,
    NeitherDisplayReachable,
    // The window and its GL context.
    NoFullscreenMode,
    SdlReason,
    WindowNotCreated,
    ContextNotCreated,
    ContextNotCurrent,
    ContextNotReleased,
    ContextRefused,
    NoSuitableFormat,
    BackBuffer,
    NoBackBuffer,
    // The X server.
    DisplayRefusalKept,
    DisplayRefusedRequest,
    DisplayConnectionLost,
    Count
};

// The text of id as the table has it, with its conversions unfilled.
const char* MessageText(MessageId id);

// The text of id with its arguments into out, cut to fit; out is always
// NUL-terminated (empty for size 0). Safe in a signal handler as far as
// vsnprintf is (no allocation for the conversions the table uses).
void FormatMessage(char* out, size_t size, MessageId id, ...);
