// The native program's command line, `quorrelin [OPTIONS] [PICTURE]`, and
// where it finds its picture when none is given. No I/O but the file
// look-ups through the platform table.
#pragma once

#include "render/scene_constants.h"

#include <climits>
#include <cstddef>

enum class CommandAction {
    Run,     // show the demo, with picture if one was given
    Help,    // usage on standard output, exit 0
    Version, // name and version on standard output, exit 0
    Refuse,  // refusal on standard error, then where the usage is; exit 2
};

struct CommandLine {
    CommandAction action;
    // Run: the PICTURE argument, or null for the usual search.
    const char* picture;
    // Refuse: what was wrong, in one line without its newline.
    char refusal[160];
};

// Options are taken in order, as getopt_long takes them: a long option by
// its name or the start of only its name ("--hel"), short ones alone or
// grouped ("-hV"); the first of help, version or a refusal ends the reading.
// "--" ends the options; a lone "-" is a PICTURE (standard input, for the
// caller to read), an empty argument a refusal (it names no file).
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The texts the program prints, each ending with a newline.
const char* UsageText();
const char* VersionText();

// Room for the longest path the system takes, its NUL included: the
// system's limit, not one of ours. A PICTURE argument has none of its own;
// what the system will not open it says so itself.
constexpr size_t PathBytes = PATH_MAX;

// Where the picture is looked for without a PICTURE argument: programFolder,
// then programFolder/../share/quorrelin; never the working directory.
// programFolder is the program's own folder without a trailing slash, or
// null when unknown. found receives the first candidate that
// platform.openFile opens; a candidate whose path would not fit in
// PathBytes (the system would refuse it) is passed over. When none opens, found is the last
// candidate that fits, so that the refusal names where the picture belongs,
// or empty when none fits or the folder is unknown.
void FindPicture(const char* programFolder, char (&found)[PathBytes]);
