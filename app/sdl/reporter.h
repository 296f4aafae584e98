// How the native program speaks: every line on standard error, every box
// and every exit code of the shell comes from here, so that the other files
// say what happened (a MessageId, a reason) and this one how it reaches the
// user. Each line on standard error begins "quorrelin: "; a box shows the
// same text, laid out for the screen (box_text.h).
#pragma once

#include "app/sdl/messages.h"

// The exit codes of the native program beside 0 and the fatal report's 4.
constexpr int FailureExitCode = 1;
// A refused command line, as getopt's users have it.
constexpr int UsageExitCode = 2;

// First in main: each of standard input, output and error that was closed
// when the program started is opened on /dev/null, so that no file the
// program opens later (the X connection, a picture) takes its number and
// gets the lines meant for it (Mesa's loader writes to fd 2 unasked).
void OpenClosedStandardStreams();

// The text's lines on standard error, each as "quorrelin: " and the line,
// empty lines left out, control characters other than the line breaks
// (C0, DEL, and C1 in UTF-8) written as \ooo, a byte each. Only write(2):
// safe in a signal handler.
void WriteToStandardError(const char* text);
// The box alone, its text wrapped and shortened to fit the screen; standard
// error keeps the whole text.
void ShowBoxSdl(const char* text, const char* caption, unsigned type);
// For platform.showMessage: the lines, then the box, with the exe's texts
// and captions.
void ShowMessageSdl(const char* text, const char* caption, unsigned type);
// For platform.showFatalMessage. A fault's report runs inside its signal
// handler, where only the line on standard error is safe; a box is shown only
// for a report made outside one (memory exhausted).
void ShowFatalMessageSdl(const char* text, const char* caption, unsigned type);

// The shell's own failure, through platform.showMessage in a box captioned
// "Error" with the stop icon, as the exe's shell failures are.
void ReportShellError(const char* text);

// text on standard output; FailureExitCode, with the write error's line,
// when it cannot be written whole (a full disk, a closed pipe), else 0.
int PrintText(const char* text);

// A command line refused for refusal: its line and where the usage is; in a
// box too when standard error is not a terminal. UsageExitCode.
int RefuseCommandLine(const char* refusal);

// The picture at path cannot be shown for reason: its line and its box,
// naming the file. FailureExitCode.
int RefusePicture(const char* path, const char* reason);
// For PictureShell.warn: what a reader had to say of the picture at path
// that it still gave. With a caption (the BMP reader's, as the exe shows
// it), its line and its box; without, one line, a warning. Both name the
// file.
void WarnAboutPicture(const char* path, const char* text, const char* caption);

// A file name as the user's terminal should see it: control characters as
// \ooo (a newline in a name would otherwise start a line of its own, an
// escape sequence would drive the terminal), a backslash doubled, the rest
// as given. Cut to fit out, always NUL-terminated.
void EscapeFileName(const char* name, char* out, size_t size);
