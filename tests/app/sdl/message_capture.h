// Captures the message boxes that go through the platform seam.
#pragma once

#include "core/platform.h"

#include <ostream>
#include <string>
#include <vector>

struct CapturedMessage {
    std::string text;
    std::string caption;
    unsigned type;
    // The type must match bit for bit, so an extra icon flag makes two boxes differ.
    bool operator==(const CapturedMessage& other) const {
        return text == other.text && caption == other.caption && type == other.type;
    }
};

inline void PrintTo(const CapturedMessage& message, std::ostream* out) {
    *out << message.caption << ": " << message.text << " (" << message.type << ")";
}

inline std::vector<CapturedMessage> capturedMessages;

inline void CaptureMessage(const char* text, const char* caption, unsigned type) {
    // The strings are copied, so the caller's buffers may go once this returns.
    capturedMessages.push_back({text, caption, type});
}

// The boxes shown, each with SDL's own reason at its end, " (SDL: ...)", put
// as " (SDL: <reason>)": what SDL says changes between its versions (SDL 2.26
// says "Window is too large." where 2.32 says something else), what the
// program says around it does not, and that is what the tests hold. An
// empty reason, or none, is left as it was, and so fails.
inline std::vector<CapturedMessage> CapturedWithSdlReasons() {
    const std::string open = " (SDL: ";
    std::vector<CapturedMessage> marked = capturedMessages;
    for (CapturedMessage& message : marked) {
        const std::string::size_type at = message.text.rfind(open);
        if (at != std::string::npos && message.text.back() == ')' &&
            message.text.size() > at + open.size() + 1)
            message.text = message.text.substr(0, at) + open + "<reason>)";
    }
    return marked;
}

inline void StartCapturingMessages() {
    capturedMessages.clear();
    // Ordinary and fatal boxes share one list in call order; an entry does not tell which hook it
    // came through.
    platform.showMessage = CaptureMessage;
    platform.showFatalMessage = CaptureMessage;
}
