/*
 * Builds length-prefixed texts by value, cutting them at 255 characters, and turns them into
 * NUL-terminated ones only in CopyToBuffer. The number routines collect digits lowest first, then
 * write them out in reverse.
 */
#include "core/counted_string.h"

#include <cstring>

char textBuffer[256];

CountedString MakeCountedString(const char* text) {
    CountedString result{};
    size_t length = 0;
    // The length test comes first, so no character past the 255th is read.
    while (length < static_cast<size_t>(CountedStringMax) && text[length] != '\0')
        ++length;
    std::memcpy(result.text, text, length);
    result.length = static_cast<uint8_t>(length);
    return result;
}

CountedString JoinCountedStrings(const CountedString& a, const CountedString& b) {
    CountedString result = a;
    // With 250 characters in a and 10 in b, room is 5 and only b's first 5 are taken.
    int room = CountedStringMax - a.length;
    int taken = b.length < room ? b.length : room;
    std::memcpy(result.text + a.length, b.text, static_cast<size_t>(taken));
    result.length = static_cast<uint8_t>(a.length + taken);
    return result;
}

CountedString CountedFromInteger(int32_t value) {
    // Widen first so that the most negative value has a magnitude too.
    int64_t wide = value;
    bool negative = wide < 0;
    uint64_t magnitude = static_cast<uint64_t>(negative ? -wide : wide);
    char digits[24];
    int count = 0;
    // Testing at the end gives zero its one digit.
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    CountedString result{};
    if (negative)
        result.text[result.length++] = '-';
    while (count > 0)
        result.text[result.length++] = digits[--count];
    return result;
}

CountedString CountedFromHex(uint64_t value, int minDigits) {
    static const char hexDigits[] = "0123456789ABCDEF";
    char digits[16];
    int count = 0;
    do {
        digits[count++] = hexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    // Sixteen digits hold any 64-bit value and fill the array, so wider padding is capped here.
    if (minDigits > 16)
        minDigits = 16;
    // The zeros go in after the highest digit and so come out in front: 0x1A3 with minDigits 8
    // gives 000001A3.
    while (count < minDigits)
        digits[count++] = '0';
    CountedString result{};
    while (count > 0)
        result.text[result.length++] = digits[--count];
    return result;
}

void CopyToBuffer(const CountedString& source, char (&buffer)[256]) {
    std::memcpy(buffer, source.text, source.length);
    // The longest text, 255 characters, puts the NUL in the buffer's last element.
    buffer[source.length] = '\0';
}
