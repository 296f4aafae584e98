// Writes one hostile picture to a file, for the runs of the real exe:
//   write_hostile <name> <file>    the picture of that name
//   write_hostile --list           every name, one a line
#include "tests/reliability/hostile_bmp.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    std::vector<HostileCase> cases = HostilePictures();
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const HostileCase& hostile : cases)
            std::printf("%s\n", hostile.name.c_str());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_hostile <name> <file> | --list\n");
        return 2;
    }
    for (const HostileCase& hostile : cases) {
        if (hostile.name != argv[1])
            continue;
        FILE* file = std::fopen(argv[2], "wb");
        if (file == nullptr)
            return 1;
        if (!hostile.bytes.empty())
            std::fwrite(hostile.bytes.data(), 1, hostile.bytes.size(), file);
        return std::fclose(file) == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "no picture named \"%s\"\n", argv[1]);
    return 1;
}
