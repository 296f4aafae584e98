// Code that meets each fatal end, with bounds the tests know exactly, so that
// they can check that the report's address lies inside the code that failed.
// The sites are written in assembly: no compiler inlines, moves or splits them.
#pragma once

#include <cstddef>
#include <cstdint>

// [begin, end) of one site's instructions.
struct CodeRange {
    uintptr_t begin;
    uintptr_t end;
    bool Holds(uintptr_t address) const { return address >= begin && address < end; }
};

extern "C" {
// Writes to address 0: an access violation at its first instruction.
void WriteNullSite() __asm__("quorrelin_write_null");
// Divides 7 by 0 in integers.
int DivideByZeroSite() __asm__("quorrelin_divide_by_zero");
// Takes a page of stack and calls itself, without end.
void OverflowStackSite() __asm__("quorrelin_overflow_stack");
// Asks AllocateMemory for size bytes and returns its block, so that the
// caller of the allocator is this site.
void* AllocateFromSite(size_t size) __asm__("quorrelin_allocate_from_site");
}

CodeRange WriteNullRange();
CodeRange DivideByZeroRange();
CodeRange OverflowStackRange();
CodeRange AllocateFromSiteRange();

// The address in a report's text ("... at <hex>\r\n"), 0 when there is none.
uintptr_t ReportedAddress(const char* text);

// The site the next report is expected to name, and a box for the child of a
// death test that prints the report's caption and text followed by
// "[inside the site]" or "[outside the site ...]".
extern CodeRange expectedSite;
void PrintReportAndPlace(const char* text, const char* caption, unsigned type);
