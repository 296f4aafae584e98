// The native program's message of an id, as the program writes it, for the
// end-to-end scripts: `message_text ID [TEXT...]` prints it with its
// arguments (each a string, at most three) and a newline, so that a script
// names the id and the wording stands only in the program's table
// (app/sdl/messages.cpp) and the test that holds it.
#include "app/sdl/messages.h"

#include <cstdio>
#include <cstring>

namespace {

struct Named {
    const char* name;
    MessageId id;
};

// The ids the scripts use; each takes only strings.
constexpr Named names[] = {
    {"UnknownOption", MessageId::UnknownOption},
    {"OptionTakesNoArgument", MessageId::OptionTakesNoArgument},
    {"SecondPicture", MessageId::SecondPicture},
    {"EmptyPicture", MessageId::EmptyPicture},
    {"TryHelp", MessageId::TryHelp},
    {"WriteError", MessageId::WriteError},
    {"FileAndText", MessageId::FileAndText},
    {"VideoDriverNotStarted", MessageId::VideoDriverNotStarted},
    {"NoDisplaySet", MessageId::NoDisplaySet},
    {"DisplayUnreachable", MessageId::DisplayUnreachable},
    {"WaylandDisplayUnreachable", MessageId::WaylandDisplayUnreachable},
    {"DisplayConnectionLost", MessageId::DisplayConnectionLost},
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "usage: message_text ID [TEXT...] (at most three)\n");
        return 2;
    }
    for (const Named& named : names) {
        if (std::strcmp(named.name, argv[1]) != 0)
            continue;
        const char* text[3] = {"", "", ""};
        for (int i = 2; i < argc; ++i)
            text[i - 2] = argv[i];
        char out[8192];
        FormatMessage(out, sizeof out, named.id, text[0], text[1], text[2]);
        std::printf("%s\n", out);
        return 0;
    }
    std::fprintf(stderr, "message_text: no id named '%s' here\n", argv[1]);
    return 2;
}
