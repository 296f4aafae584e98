/*
 * Supplies machine code that fails at known places, and the check that a fault report points
 * there. Four assembly routines are laid down between start and end labels, and the range
 * functions turn each label pair into a half-open address range. A test stores one of these ranges
 * in expectedSite before the failure. PrintReportAndPlace then reads the address out of the
 * report's text and prints whether it falls within that range.
 */
#include "tests/core/fault_sites.h"

#include "core/memory.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

// The allocator as the allocation site calls it, through a pointer so that
// the site needs no mangled name. Its type by name: clang-format's versions
// lay out an asm label after a function pointer's declarator differently.
using SiteAllocator = void* (*)(size_t);
extern "C" {
// The asm label fixes the symbol's exact name, without the underscore that 32-bit Windows puts
// before C names, so the assembly below can refer to it.
extern SiteAllocator allocatorForSite __asm__("quorrelin_allocator");
}
// The compiler does not see the use inside the assembly text; the attribute keeps the variable
// even when nothing in C++ reads it.
__attribute__((used)) SiteAllocator allocatorForSite = AllocateMemory;

#if defined(_WIN32)
#define QUORRELIN_SITES_SECTION ".section .text$quorrelin_sites,\"x\"\n"
#define QUORRELIN_SITES_END ".text\n"
#else
// Push and pop return the assembler to whatever section the compiler was filling.
#define QUORRELIN_SITES_SECTION ".pushsection .text\n"
#define QUORRELIN_SITES_END ".popsection\n"
#endif

#if defined(__x86_64__) && !defined(_WIN32)
// In the allocating site, subtracting 8 restores the 16-byte stack alignment that a call requires;
// size stays in rdi and the block comes back in rax. The instructions after the call also keep the
// return address inside the range.
__asm__(QUORRELIN_SITES_SECTION
        ".globl quorrelin_write_null, quorrelin_write_null_end\n"
        "quorrelin_write_null:\n"
        "  movl $1, 0\n"
        "  ret\n"
        "quorrelin_write_null_end:\n"
        ".globl quorrelin_divide_by_zero, quorrelin_divide_by_zero_end\n"
        "quorrelin_divide_by_zero:\n"
        "  xorl %ecx, %ecx\n"
        "  movl $7, %eax\n"
        "  cltd\n"
        "  idivl %ecx\n"
        "  ret\n"
        "quorrelin_divide_by_zero_end:\n"
        ".globl quorrelin_overflow_stack, quorrelin_overflow_stack_end\n"
        "quorrelin_overflow_stack:\n"
        "  subq $4096, %rsp\n"
        "  movq $0, (%rsp)\n"
        "  call quorrelin_overflow_stack\n"
        "quorrelin_overflow_stack_end:\n"
        ".globl quorrelin_allocate_from_site, quorrelin_allocate_from_site_end\n"
        "quorrelin_allocate_from_site:\n"
        "  subq $8, %rsp\n"
        "  call *quorrelin_allocator(%rip)\n"
        "  addq $8, %rsp\n"
        "  ret\n"
        "quorrelin_allocate_from_site_end:\n" QUORRELIN_SITES_END);
#elif defined(__i386__) && defined(_WIN32)
// Here size arrives on the stack, so it is pushed again for the allocator and dropped afterwards;
// the result stays in eax.
__asm__(QUORRELIN_SITES_SECTION
        ".globl quorrelin_write_null, quorrelin_write_null_end\n"
        "quorrelin_write_null:\n"
        "  movl $1, 0\n"
        "  ret\n"
        "quorrelin_write_null_end:\n"
        ".globl quorrelin_divide_by_zero, quorrelin_divide_by_zero_end\n"
        "quorrelin_divide_by_zero:\n"
        "  xorl %ecx, %ecx\n"
        "  movl $7, %eax\n"
        "  cltd\n"
        "  idivl %ecx\n"
        "  ret\n"
        "quorrelin_divide_by_zero_end:\n"
        ".globl quorrelin_overflow_stack, quorrelin_overflow_stack_end\n"
        "quorrelin_overflow_stack:\n"
        "  subl $4096, %esp\n"
        "  movl $0, (%esp)\n"
        "  call quorrelin_overflow_stack\n"
        "quorrelin_overflow_stack_end:\n"
        ".globl quorrelin_allocate_from_site, quorrelin_allocate_from_site_end\n"
        "quorrelin_allocate_from_site:\n"
        "  pushl 4(%esp)\n"
        "  call *quorrelin_allocator\n"
        "  addl $4, %esp\n"
        "  ret\n"
        "quorrelin_allocate_from_site_end:\n" QUORRELIN_SITES_END);
#else
#error "fault sites are written for x86-64 ELF and i386 Windows"
#endif

extern "C" {
// Declared as arrays so that the name itself gives the label's address; nothing is read from them.
extern const unsigned char writeNullEnd[] __asm__("quorrelin_write_null_end");
extern const unsigned char divideByZeroEnd[] __asm__("quorrelin_divide_by_zero_end");
extern const unsigned char overflowStackEnd[] __asm__("quorrelin_overflow_stack_end");
extern const unsigned char allocateFromSiteEnd[] __asm__("quorrelin_allocate_from_site_end");
}

namespace {

template <typename Function> uintptr_t CodeAddress(Function* function) {
    return reinterpret_cast<uintptr_t>(function);
}

} // namespace

CodeRange WriteNullRange() {
    return {CodeAddress(WriteNullSite), reinterpret_cast<uintptr_t>(writeNullEnd)};
}
CodeRange DivideByZeroRange() {
    return {CodeAddress(DivideByZeroSite), reinterpret_cast<uintptr_t>(divideByZeroEnd)};
}
CodeRange OverflowStackRange() {
    return {CodeAddress(OverflowStackSite), reinterpret_cast<uintptr_t>(overflowStackEnd)};
}
CodeRange AllocateFromSiteRange() {
    return {CodeAddress(AllocateFromSite), reinterpret_cast<uintptr_t>(allocateFromSiteEnd)};
}

// Parses the uppercase hex after the first " at " and stops at any other character: " at 1A\r\n"
// gives 1, then 1 * 16 + 10 = 26.
uintptr_t ReportedAddress(const char* text) {
    const char* at = std::strstr(text, " at ");
    if (at == nullptr)
        return 0;
    uintptr_t address = 0;
    for (const char* c = at + 4; *c != '\0'; ++c) {
        int digit = *c >= '0' && *c <= '9' ? *c - '0' : *c >= 'A' && *c <= 'F' ? *c - 'A' + 10 : -1;
        if (digit < 0)
            break;
        address = address * 16 + static_cast<uintptr_t>(digit);
    }
    return address;
}

// The empty range holds no address, so a report counts as outside until a test sets this.
CodeRange expectedSite = {0, 0};

void PrintReportAndPlace(const char* text, const char* caption, unsigned) {
    uintptr_t address = ReportedAddress(text);
    // A text without an address yields 0, which lies in none of the sites and so prints as
    // outside.
    if (expectedSite.Holds(address))
        std::fprintf(stderr, "%s:%s[inside the site]", caption, text);
    else
        std::fprintf(stderr, "%s:%s[outside the site %llX-%llX]", caption, text,
                     static_cast<unsigned long long>(expectedSite.begin),
                     static_cast<unsigned long long>(expectedSite.end));
    std::fflush(stderr);
}
