// Short texts with a leading length byte: titles, file names and message
// texts are built this way, and a join never grows past 255 characters.
#pragma once

#include <cstdint>

constexpr int CountedStringMax = 255;

struct CountedString {
    uint8_t length;
    char text[CountedStringMax];
};

// Takes at most 255 characters of a NUL-terminated text.
CountedString MakeCountedString(const char* text);
// a followed by b, cut at 255 characters.
CountedString JoinCountedStrings(const CountedString& a, const CountedString& b);
// The number in decimal: no blanks, no leading zeros, "-" only when negative.
CountedString CountedFromInteger(int32_t value);
// The value as upper-case hexadecimal, zero-padded to at least minDigits.
CountedString CountedFromHex(uint64_t value, int minDigits);
// Copies the text with a terminating NUL, as the system wants it.
void CopyToBuffer(const CountedString& source, char (&buffer)[256]);

// The program-wide scratch buffer in which texts reach the system.
extern char textBuffer[256];
