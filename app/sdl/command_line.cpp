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
        if (isOption) {
            if (std::strcmp(argument, "--") == 0) {
                optionsEnded = true;
            } else if (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0) {
                line.action = CommandAction::Help;
                return line;
            } else if (std::strcmp(argument, "-V") == 0 ||
                       std::strcmp(argument, "--version") == 0) {
                line.action = CommandAction::Version;
                return line;
            } else {
                Refuse(line, MessageId::UnknownOption, argument);
                return line;
            }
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
