// WebAssembly has no processor faults to catch: a trap ends the module and
// the page reports it. Its floating point is IEEE double with rounding to
// nearest and no exceptions, which is all of the program's setting that a
// wasm machine can hold, so the control word is only remembered.
#include "core/fault.h"

namespace {
uint16_t controlWord = ProgramFpuControlWord;
}

void InstallFaultHandler() {}

void SetFpuControlWord(uint16_t word) {
    controlWord = word;
}

uint16_t GetFpuControlWord() {
    return controlWord;
}
