#include "app/sdl/command_line.h"

#include "app/sdl/messages.h"
#include "core/platform.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

void Refuse(CommandLine& line, MessageId id, const char* argument = nullptr) {
    line.action = CommandAction::Refuse;
    FormatMessage(line.refusal, sizeof line.refusal, id, argument);
}

// One row an option. A new one is a row here, its line in the usage
// (messages.cpp), and for a switch a field of CommandLine that the code
// acting on it reads from sdlShell.options.
// The field of CommandLine a switch sets, by a name of its own: clang-format
// 14 and 19 lay out a pointer to member in a declaration differently.
using Switch = bool CommandLine::*;
struct Option {
    char letter;      // its short form, '\0' for none
    const char* name; // its long form
    // Help or Version end the reading; Run with a switch sets it and the
    // reading goes on. None takes an argument.
    CommandAction action;
    Switch toggles;
};
constexpr Option options[] = {
    {'h', "help", CommandAction::Help, nullptr},
    {'V', "version", CommandAction::Version, nullptr},
};

void Take(CommandLine& line, const Option& option) {
    if (option.toggles != nullptr)
        line.*option.toggles = true;
    else
        line.action = option.action;
}

// "--NAME" or "--NAME=VALUE", as getopt_long reads it: NAME is an option's
// whole name or the start of only one option's name.
void ReadLongOption(CommandLine& line, const char* argument) {
    const char* name = argument + 2;
    const size_t length = std::strcspn(name, "=");
    const Option* found = nullptr;
    int matches = 0;
    for (const Option& option : options) {
        if (std::strncmp(option.name, name, length) != 0)
            continue;
        if (option.name[length] == '\0') {
            found = &option;
            matches = 1;
            break;
        }
        found = &option;
        ++matches;
    }
    if (matches == 0)
        Refuse(line, MessageId::UnknownOption, argument);
    else if (matches > 1)
        Refuse(line, MessageId::AmbiguousOption, argument);
    else if (name[length] == '=')
        Refuse(line, MessageId::OptionTakesNoArgument, found->name);
    else
        Take(line, *found);
}

// "-hV": each letter an option of its own, in order, until one ends the
// reading.
void ReadShortOptions(CommandLine& line, const char* argument) {
    for (const char* letter = argument + 1; *letter != '\0'; ++letter) {
        const Option* found = nullptr;
        for (const Option& option : options) {
            if (option.letter != '\0' && option.letter == *letter)
                found = &option;
        }
        if (found == nullptr) {
            // The letter as the user typed it, a UTF-8 character whole.
            char unknown[8] = {'-', *letter};
            for (size_t i = 2; i < sizeof unknown - 1 && (letter[1] & 0xC0) == 0x80; ++i)
                unknown[i] = *++letter;
            Refuse(line, MessageId::UnknownOption, unknown);
            return;
        }
        Take(line, *found);
        if (line.action != CommandAction::Run)
            return;
    }
}

// folder + below + "/" + name into path; false when it would not fit.
bool JoinPath(const char* folder, const char* below, const char* name, char (&path)[PathBytes]) {
    const int written = std::snprintf(path, sizeof path, "%s%s/%s", folder, below, name);
    // snprintf returns the length it wanted without the NUL, so a result equal to the buffer size
    // already means a cut path.
    return written > 0 && static_cast<size_t>(written) < sizeof path;
}

// Tests by really opening the file, so one that exists but cannot be opened counts as absent. The
// handle is closed at once.
bool Opens(const char* path) {
    PlatformFile file = platform.openFile(path);
    if (file == nullptr)
        return false;
    platform.closeFile(file);
    return true;
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line{};
    line.action = CommandAction::Run;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const bool isOption = !optionsEnded && argument[0] == '-' && argument[1] != '\0';
        if (isOption && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (isOption) {
            if (argument[1] == '-')
                ReadLongOption(line, argument);
            else
                ReadShortOptions(line, argument);
            if (line.action != CommandAction::Run)
                return line;
        } else if (line.picture != nullptr) {
            Refuse(line, MessageId::SecondPicture, argument);
            return line;
        } else if (argument[0] == '\0') {
            Refuse(line, MessageId::EmptyPicture);
            return line;
        } else {
            line.picture = argument;
        }
    }
    return line;
}

const char* UsageText() {
    return MessageText(MessageId::Usage);
}

const char* VersionText() {
    return MessageText(MessageId::Version);
}

// Nothing is returned to say whether a candidate opened: a path in found may be one that failed,
// and the caller learns that only by opening it.
void FindPicture(const char* programFolder, char (&found)[PathBytes]) {
    found[0] = '\0';
    if (programFolder == nullptr)
        return;
    char candidate[PathBytes];
    // Beside the program, then where an installed program's data lies. Never
    // the working directory: from a desktop's menu that is the home folder,
    // and a stray file there is not the picture that came with the program.
    for (const char* below : {"", "/../share/quorrelin"}) {
        // A path that does not fit is skipped before the copy, so found keeps the earlier
        // candidate or stays empty.
        if (!JoinPath(programFolder, below, PictureFileName, candidate))
            continue;
        // The last candidate that fits stands for all in the refusal.
        std::memcpy(found, candidate, sizeof found);
        if (Opens(candidate))
            return;
    }
}
