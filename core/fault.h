// Turning processor faults that nothing handles into the fatal report, and
// the floating-point environment the whole program runs under.
#pragma once

#include <cstdint>

// Windows exception code to error number; unknown codes give 217.
int RunErrorForException(uint32_t exceptionCode);

void InstallFaultHandler();

// All exceptions masked, 64-bit significand, round to nearest.
constexpr uint16_t ProgramFpuControlWord = 0x133F;
void SetFpuControlWord(uint16_t controlWord);
uint16_t GetFpuControlWord();
