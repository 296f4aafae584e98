// A tiny Windows program that meets a fatal end for real, as the demo would:
// "access" writes through a null pointer with the fault handler installed,
// "memory" asks the program's allocator for more than a 32-bit process has,
// "stack" calls itself until the stack runs out. Each must show the real
// "Error!" box and end with exit code 4. Before it does, it writes the bounds
// of the code that fails to fault_site.txt in the working directory
// ("<begin> <end>", hexadecimal), for the test to hold the box's address to.
#include "core/fault.h"
#include "core/memory.h"
#include "tests/core/fault_sites.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

bool WriteSite(const CodeRange& site) {
    std::FILE* file = std::fopen("fault_site.txt", "w");
    if (file == nullptr)
        return false;
    std::fprintf(file, "%08lX %08lX\n", static_cast<unsigned long>(site.begin),
                 static_cast<unsigned long>(site.end));
    return std::fclose(file) == 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    InstallFaultHandler();
    SetFpuControlWord(ProgramFpuControlWord);
    if (std::strcmp(commandLine, "access") == 0) {
        if (WriteSite(WriteNullRange()))
            WriteNullSite();
    } else if (std::strcmp(commandLine, "memory") == 0) {
        if (WriteSite(AllocateFromSiteRange())) {
            volatile size_t huge = 0x7FFFFFF0u;
            ReleaseMemory(AllocateFromSite(huge));
        }
    } else if (std::strcmp(commandLine, "stack") == 0) {
        if (WriteSite(OverflowStackRange()))
            OverflowStackSite();
    }
    // Reaching here means the fatal end did not happen.
    return 9;
}
