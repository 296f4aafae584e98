// A tiny Windows program that meets a fatal end for real, as the demo would:
// "access" writes through a null pointer with the fault handler installed,
// "memory" asks the program's allocator for more than a 32-bit process has.
// Both must show the real "Error!" box and end with exit code 4.
#include "core/fault.h"
#include "core/memory.h"

#include <windows.h>

#include <cstring>

namespace {

__attribute__((noinline)) void WriteThroughNull() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    InstallFaultHandler();
    SetFpuControlWord(ProgramFpuControlWord);
    if (std::strcmp(commandLine, "access") == 0) {
        WriteThroughNull();
    } else if (std::strcmp(commandLine, "memory") == 0) {
        volatile size_t huge = 0x7FFFFFF0u;
        void* block = AllocateMemory(huge);
        ReleaseMemory(block);
    }
    // Reaching here means the fatal end did not happen.
    return 9;
}
