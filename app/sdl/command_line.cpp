#include "app/sdl/command_line.h"

#include "core/platform.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#ifndef QUORRELIN_VERSION
#error "QUORRELIN_VERSION is set by the build from the project's version"
#endif

namespace {

void Refuse(CommandLine& line, const char* format, const char* argument) {
    line.action = CommandAction::Refuse;
    std::snprintf(line.refusal, sizeof line.refusal, format, argument);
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
                Refuse(line, "unknown option '%.100s'", argument);
                return line;
            }
        } else if (line.picture != nullptr) {
            Refuse(line, "only one PICTURE may be given, not also '%.100s'", argument);
            return line;
        } else if (argument[0] == '\0') {
            Refuse(line, "%s", "an empty PICTURE names no file");
            return line;
        } else {
            line.picture = argument;
        }
    }
    return line;
}

const char* UsageText() {
    return "Usage: quorrelin [OPTIONS] [PICTURE]\n"
           "Shows a still picture through the tumbling silhouette of a tube.\n"
           "\n"
           "PICTURE is the picture to show: BMP, PNG, JPEG, GIF, TIFF, WebP, PNM, PCX or\n"
           "TGA, at most 256 MiB of pixels (8192 x 8192), a JPEG photo of any size.\n"
           "Without one, the picture installed with the program is shown:\n"
           "background.bmp beside the program, else in ../share/quorrelin/ from the\n"
           "program's folder, never one from the working directory.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the name and version and exit\n"
           "\n"
           "Escape, Alt+F4, the window's close box or Ctrl+C end the demo; F11 or\n"
           "Alt+Enter fills the screen and goes back.\n";
}

const char* VersionText() {
    return "quorrelin " QUORRELIN_VERSION "\n";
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
