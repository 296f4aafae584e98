// What a library writes to standard error on its own while the program
// calls it, kept from standard error so that every line there begins
// "quorrelin: ": Mesa's loader ("libGL error: ...") while the window and its
// context are made, libxcb ("Authorization required, ...") and libwayland
// ("error: XDG_RUNTIME_DIR is invalid ...") while SDL's video starts,
// libpng's default handler ("libpng error: ...") inside SDL2_image, and
// libxcb again in the child that shows SDL's box. The caller makes the
// lines kept part of its own line, or writes them out as lines of ours.
#pragma once

#include <cstddef>

enum class KeptLines {
    // Only the stdio stream (glibc lets the program set stderr): the
    // descriptor stays where it was, so a crash's report (glibc's, a
    // sanitizer's) still reaches the user as written. For calls that may
    // load a GL driver.
    Stream,
    // Also descriptor 2, which libxcb writes to with write(2): for calls
    // that load nothing new (SDL's video start, its box). The program's own
    // lines go to UserStandardError() meanwhile, its fault report too.
    StreamAndDescriptor,
};

// Starts keeping; false when lines are kept already (an inner call, which
// must not release them) or nothing could be set up to keep them.
bool KeepLibraryLines(KeptLines what);
// Ends the keeping that KeepLibraryLines started; the lines kept, the empty
// ones left out, joined by separator into text (empty when none), cut to
// fit. text may be null to drop them.
void ReleaseLibraryLines(char* text, size_t size, const char* separator);
// Where the user's standard error is now: descriptor 2, or while it is kept
// a copy of what it was.
int UserStandardError();
