// A GL table for tests that writes down every call with its arguments kept
// exactly: integers by value, floats and doubles bit for bit, and what a call
// reads through a pointer (the pixels given to the mipmap builder). It hands
// out list and texture names of its own, or forwards each call to the real
// GL after writing it down, when a context is current.
#pragma once

#include "gl/gl_api.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// One argument or handed-back value as it crossed the call.
struct GlArg {
    enum class Kind : uint8_t { Integer, Float, Double };
    // How an integer reads best in a failure: a number, a GL name
    // (GL_PROJECTION), a primitive mode (GL_QUADS, whose values other names
    // share) or the names of a mask's bits. Only for printing: an Enum(x)
    // equals an Int(x).
    enum class Shown : uint8_t { Number, Enum, Primitive, Bits };
    Kind kind = Kind::Integer;
    uint64_t bits = 0; // integers sign- or zero-extended; floats and doubles as stored
    Shown shown = Shown::Number;
    bool operator==(const GlArg& other) const { return kind == other.kind && bits == other.bits; }
    bool operator!=(const GlArg& other) const { return !(*this == other); }
};

GlArg Int(int64_t value);
GlArg Enum(GLenum value);      // Enum(GL_PROJECTION)
GlArg Primitive(GLenum value); // glBegin's mode: Primitive(GL_QUADS)
GlArg Bits(GLbitfield mask);   // glClear's: Bits(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)
GlArg Float(float value);
GlArg Double(double value);
// A float given by its bits, where a decimal literal would hide which one.
GlArg FloatBits(uint32_t bits);
GlArg DoubleBits(uint64_t bits);

struct GlCall {
    std::string name; // as GL spells it: "glClearColor"
    std::vector<GlArg> args;
    std::vector<GlArg> out;    // the value returned, or the names written back
    std::vector<uint8_t> data; // what the call read through a pointer
    bool operator==(const GlCall& other) const {
        return name == other.name && args == other.args && out == other.out && data == other.data;
    }
    bool operator!=(const GlCall& other) const { return !(*this == other); }
};

// An expected call: Call("glMatrixMode", {Enum(GL_PROJECTION)}).
GlCall Call(std::string name, std::vector<GlArg> args = {}, std::vector<GlArg> out = {},
            std::vector<uint8_t> data = {});

// GL's name for one of the values the program and its tests use, or nullptr.
const char* GlEnumName(uint64_t value);
const char* GlPrimitiveName(uint64_t value);

void PrintTo(const GlArg& arg, std::ostream* os);
void PrintTo(const GlCall& call, std::ostream* os);

// The two sequences alike call for call; otherwise the first difference, with
// the calls around it, and the lengths.
::testing::AssertionResult SameCalls(const std::vector<GlCall>& actual,
                                     const std::vector<GlCall>& expected);

// The cases of one table, checked call for call: a difference that several
// cases share is said once, with the names of those cases.
//   CallCases cases;
//   for (...) cases.check("elapsedTime 1000", recorder.calls, expected);
//   EXPECT_TRUE(cases.verdict());
class CallCases {
  public:
    void check(const std::string& name, const std::vector<GlCall>& made,
               const std::vector<GlCall>& expected);
    ::testing::AssertionResult verdict() const;

  private:
    size_t cases_ = 0;
    // Each distinct difference, with the cases that show it.
    std::vector<std::pair<std::string, std::vector<std::string>>> differences_;
};

// Takes the place of the live table while it exists; one at a time.
class GlRecorder {
  public:
    enum class Mode { Record, Forward };
    explicit GlRecorder(Mode mode = Mode::Record);
    ~GlRecorder();
    GlRecorder(const GlRecorder&) = delete;
    GlRecorder& operator=(const GlRecorder&) = delete;

    std::vector<GlCall> calls;
    // Names handed out when not forwarding, counting up from these.
    uint32_t nextListName = 1;
    uint32_t nextTextureName = 1;
    // Called as each call is written down, before it is forwarded.
    std::function<void(const GlCall&)> onCall;

    // The calls named `name`, in order.
    std::vector<GlCall> named(const std::string& name) const;

  private:
    friend struct GlRecording;
    Mode mode_;
};
