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

struct LongOption {
    const char* name;
    CommandAction action;
};
struct ShortOption {
    char letter;
    CommandAction action;
};

// None takes an argument.
constexpr LongOption longOptions[] = {{"help", CommandAction::Help},
                                      {"version", CommandAction::Version}};
constexpr ShortOption shortOptions[] = {{'h', CommandAction::Help}, {'V', CommandAction::Version}};

// "--NAME" or "--NAME=VALUE", as getopt_long reads it: NAME is an option's
// whole name or the start of only one option's name.
void ReadLongOption(CommandLine& line, const char* argument) {
    const char* name = argument + 2;
    const size_t length = std::strcspn(name, "=");
    const LongOption* found = nullptr;
    int matches = 0;
    for (const LongOption& option : longOptions) {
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
        line.action = found->action;
}

// "-hV": each letter an option of its own, in order.
void ReadShortOptions(CommandLine& line, const char* argument) {
    for (const char* letter = argument + 1; *letter != '\0'; ++letter) {
        const ShortOption* found = nullptr;
        for (const ShortOption& option : shortOptions) {
            if (option.letter == *letter)
                found = &option;
        }
        if (found != nullptr) {
            line.action = found->action;
            return;
        }
        // The letter as the user typed it, a UTF-8 character whole.
        char unknown[8] = {'-', *letter};
        for (size_t i = 2; i < sizeof unknown - 1 && (letter[1] & 0xC0) == 0x80; ++i)
            unknown[i] = *++letter;
        Refuse(line, MessageId::UnknownOption, unknown);
        return;
    }
}

// folder + below + "/" + name into path; false when it would not fit.
bool JoinPath(const char* folder, const char* below, const char* name, char (&path)[PathBytes]) {
    const int written = std::snprintf(path, sizeof path, "%s%s/%s", folder, below, name);
    return written > 0 && static_cast<size_t>(written) < sizeof path;
}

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

void FindPicture(const char* programFolder, char (&found)[PathBytes]) {
    found[0] = '\0';
    if (programFolder == nullptr)
        return;
    char candidate[PathBytes];
    // Beside the program, then where an installed program's data lies. Never
    // the working directory: from a desktop's menu that is the home folder,
    // and a stray file there is not the picture that came with the program.
    for (const char* below : {"", "/../share/quorrelin"}) {
        if (!JoinPath(programFolder, below, PictureFileName, candidate))
            continue;
        // The last candidate that fits stands for all in the refusal.
        std::memcpy(found, candidate, sizeof found);
        if (Opens(candidate))
            return;
    }
}
