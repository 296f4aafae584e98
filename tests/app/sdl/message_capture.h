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

inline void StartCapturingMessages() {
    capturedMessages.clear();
    // Ordinary and fatal boxes share one list in call order; an entry does not tell which hook it
    // came through.
    platform.showMessage = CaptureMessage;
    platform.showFatalMessage = CaptureMessage;
}
