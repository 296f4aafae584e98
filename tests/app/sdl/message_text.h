// A message of the native program's table, as the program writes it: tests
// name the id and its arguments, so that the wording stands only in the
// table and in messages_test.cpp, which holds it.
#pragma once

#include "app/sdl/messages.h"

#include <string>

template <typename... Arguments> std::string Text(MessageId id, Arguments... arguments) {
    char text[8192];
    FormatMessage(text, sizeof text, id, arguments...);
    return text;
}
