/*
 * libtiff's error callback fills one static buffer, whose first byte, zero or not, tells whether
 * an error is already held.
 */
#include "app/sdl/picture_tiff_messages.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>

namespace {

char firstError[200];

void OnError(const char* module, const char* format, va_list arguments) {
    if (firstError[0] != '\0')
        return;
    char text[sizeof firstError];
    std::vsnprintf(text, sizeof text, format, arguments);
    // At most 60 + 2 + 130 = 192 characters, which fit the 200 bytes with their terminator.
    std::snprintf(firstError, sizeof firstError, "%.60s%s%.130s", module != nullptr ? module : "",
                  module != nullptr ? ": " : "", text);
}

void OnWarning(const char*, const char*, va_list) {}

} // namespace

void CatchTiffMessages() {
    TIFFSetErrorHandler(OnError);
    TIFFSetWarningHandler(OnWarning);
    firstError[0] = '\0';
}

const char* CaughtTiffError() {
    // The pointer is into the static buffer, so the next CatchTiffMessages empties the text behind
    // it.
    return firstError[0] != '\0' ? firstError : nullptr;
}
