/*
 * Takes the place of the GL function table so that tests can see which calls a piece of code
 * makes. While a GlRecorder lives, gl holds the functions of GlRecording, which append each call
 * to the recorder's list and, in Forward mode, pass it on to DefaultGl(). Arguments are kept as
 * raw bits with a hint for printing. SameCalls compares two lists and describes the first
 * difference, and CallCases gathers such descriptions over many cases so that equal ones are
 * reported once. One recorder can be active at a time, because the table's functions find it
 * through a single pointer.
 */
#include "tests/render/gl_recorder.h"

#include <cstring>
#include <iterator>
#include <iomanip>
#include <sstream>
#include <utility>

namespace {

// GL's function pointers carry no user data, so this is how they reach the recorder. It must be
// set whenever the recording table is installed.
GlRecorder* active = nullptr;

// The rows of an unpacked image, as GL reads them with its initial unpack
// alignment of 4 (nothing in the program sets another).
size_t ImageBytes(GLint width, GLint height, GLenum format, GLenum type) {
    // No bytes are counted for an empty image, nor below for a format or type that is not listed;
    // the recorded call then has no data.
    if (width <= 0 || height <= 0)
        return 0;
    size_t components = 0;
    switch (format) {
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_ALPHA:
    case GL_LUMINANCE:
        components = 1;
        break;
    case GL_LUMINANCE_ALPHA:
        components = 2;
        break;
    case GL_RGB:
    case 0x80E0: // GL_BGR
        components = 3;
        break;
    case GL_RGBA:
    case 0x80E1: // GL_BGRA
        components = 4;
        break;
    default:
        return 0;
    }
    size_t size = 0;
    switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
        size = 1;
        break;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
        size = 2;
        break;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT:
        size = 4;
        break;
    default:
        return 0;
    }
    // Rounds each row up to a multiple of 4 bytes: 3 RGB pixels of unsigned bytes take 9, so a row
    // is 12 and two rows are 24. The last row's padding counts too, so the caller's buffer has to
    // reach that far. Working in size_t keeps a large image from overflowing int.
    const size_t row = (static_cast<size_t>(width) * components * size + 3) / 4 * 4;
    return row * static_cast<size_t>(height);
}

} // namespace

// Writes each call down and, when forwarding, passes it on.
struct GlRecording {
    static bool Forwarding() { return active->mode_ == GlRecorder::Mode::Forward; }
    // Returns where the call stands, for what it hands back afterwards.
    static size_t Note(const char* name, std::vector<GlArg> args) {
        // An index, not a reference: it still points at this call if the list grows and its
        // storage moves.
        const size_t at = active->calls.size();
        active->calls.push_back(Call(name, std::move(args)));
        // Runs after the call is listed but before it is forwarded, so a hook sees GL as it was
        // before the call. Results and pixel data are not filled in yet at that point.
        if (active->onCall)
            active->onCall(active->calls[at]);
        return at;
    }

    // The pattern of the functions below: note first, then forward. DefaultGl() is used and not
    // gl, which points back at these functions while a recorder is active and would recurse
    // without end.
    static void APIENTRY ClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
        Note("glClearColor", {Float(r), Float(g), Float(b), Float(a)});
        if (Forwarding())
            DefaultGl().ClearColor(r, g, b, a);
    }
    static void APIENTRY ClearDepth(GLclampd depth) {
        Note("glClearDepth", {Double(depth)});
        if (Forwarding())
            DefaultGl().ClearDepth(depth);
    }
    static void APIENTRY ShadeModel(GLenum mode) {
        Note("glShadeModel", {Enum(mode)});
        if (Forwarding())
            DefaultGl().ShadeModel(mode);
    }
    static void APIENTRY Enable(GLenum cap) {
        Note("glEnable", {Enum(cap)});
        if (Forwarding())
            DefaultGl().Enable(cap);
    }
    static void APIENTRY Disable(GLenum cap) {
        Note("glDisable", {Enum(cap)});
        if (Forwarding())
            DefaultGl().Disable(cap);
    }
    static void APIENTRY DepthFunc(GLenum func) {
        Note("glDepthFunc", {Enum(func)});
        if (Forwarding())
            DefaultGl().DepthFunc(func);
    }
    static void APIENTRY Hint(GLenum target, GLenum mode) {
        Note("glHint", {Enum(target), Enum(mode)});
        if (Forwarding())
            DefaultGl().Hint(target, mode);
    }
    static void APIENTRY Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
        Note("glViewport", {Int(x), Int(y), Int(width), Int(height)});
        if (Forwarding())
            DefaultGl().Viewport(x, y, width, height);
    }
    static void APIENTRY MatrixMode(GLenum mode) {
        Note("glMatrixMode", {Enum(mode)});
        if (Forwarding())
            DefaultGl().MatrixMode(mode);
    }
    static void APIENTRY LoadIdentity() {
        Note("glLoadIdentity", {});
        if (Forwarding())
            DefaultGl().LoadIdentity();
    }
    static void APIENTRY Translatef(GLfloat x, GLfloat y, GLfloat z) {
        Note("glTranslatef", {Float(x), Float(y), Float(z)});
        if (Forwarding())
            DefaultGl().Translatef(x, y, z);
    }
    static void APIENTRY Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
        Note("glRotatef", {Float(angle), Float(x), Float(y), Float(z)});
        if (Forwarding())
            DefaultGl().Rotatef(angle, x, y, z);
    }
    static void APIENTRY PushMatrix() {
        Note("glPushMatrix", {});
        if (Forwarding())
            DefaultGl().PushMatrix();
    }
    static void APIENTRY PopMatrix() {
        Note("glPopMatrix", {});
        if (Forwarding())
            DefaultGl().PopMatrix();
    }
    static void APIENTRY Clear(GLbitfield mask) {
        Note("glClear", {Bits(mask)});
        if (Forwarding())
            DefaultGl().Clear(mask);
    }
    static void APIENTRY StencilFunc(GLenum func, GLint ref, GLuint mask) {
        // ref is signed and mask is not; both widen to 64 bits by their own type, so a ref of -1
        // stays -1 and a mask of all ones becomes 4294967295.
        Note("glStencilFunc", {Enum(func), Int(ref), Int(mask)});
        if (Forwarding())
            DefaultGl().StencilFunc(func, ref, mask);
    }
    static void APIENTRY StencilOp(GLenum fail, GLenum depthFail, GLenum depthPass) {
        Note("glStencilOp", {Enum(fail), Enum(depthFail), Enum(depthPass)});
        if (Forwarding())
            DefaultGl().StencilOp(fail, depthFail, depthPass);
    }
    static void APIENTRY Begin(GLenum mode) {
        // Primitive and not Enum: these are small numbers from 0 up, which have their own name
        // table.
        Note("glBegin", {Primitive(mode)});
        if (Forwarding())
            DefaultGl().Begin(mode);
    }
    static void APIENTRY End() {
        Note("glEnd", {});
        if (Forwarding())
            DefaultGl().End();
    }
    static void APIENTRY Color3f(GLfloat r, GLfloat g, GLfloat b) {
        Note("glColor3f", {Float(r), Float(g), Float(b)});
        if (Forwarding())
            DefaultGl().Color3f(r, g, b);
    }
    static void APIENTRY TexCoord2f(GLfloat s, GLfloat t) {
        Note("glTexCoord2f", {Float(s), Float(t)});
        if (Forwarding())
            DefaultGl().TexCoord2f(s, t);
    }
    static void APIENTRY Vertex3f(GLfloat x, GLfloat y, GLfloat z) {
        Note("glVertex3f", {Float(x), Float(y), Float(z)});
        if (Forwarding())
            DefaultGl().Vertex3f(x, y, z);
    }
    static GLuint APIENTRY GenLists(GLsizei range) {
        const size_t at = Note("glGenLists", {Int(range)});
        GLuint name = 0;
        if (Forwarding()) {
            name = DefaultGl().GenLists(range);
        } else {
            // Without GL behind it the recorder hands out names itself, a block at a time: with
            // nextListName at 5, a range of 3 returns 5 and leaves 8 for the next call.
            name = active->nextListName;
            active->nextListName += static_cast<GLuint>(range);
        }
        active->calls[at].out = {Int(name)};
        return name;
    }
    static void APIENTRY NewList(GLuint list, GLenum mode) {
        Note("glNewList", {Int(list), Enum(mode)});
        if (Forwarding())
            DefaultGl().NewList(list, mode);
    }
    static void APIENTRY EndList() {
        Note("glEndList", {});
        if (Forwarding())
            DefaultGl().EndList();
    }
    static void APIENTRY CallList(GLuint list) {
        Note("glCallList", {Int(list)});
        if (Forwarding())
            DefaultGl().CallList(list);
    }
    static void APIENTRY GenTextures(GLsizei n, GLuint* textures) {
        const size_t at = Note("glGenTextures", {Int(n)});
        if (Forwarding()) {
            DefaultGl().GenTextures(n, textures);
        } else {
            for (GLsizei i = 0; i < n; ++i)
                textures[i] = active->nextTextureName++;
        }
        // Read back from the caller's array, so both modes record the names the caller really
        // gets. The array's address is left out of the call, as it would differ from run to run.
        std::vector<GlArg> names;
        for (GLsizei i = 0; i < n; ++i)
            names.push_back(Int(textures[i]));
        active->calls[at].out = names;
    }
    static void APIENTRY BindTexture(GLenum target, GLuint texture) {
        Note("glBindTexture", {Enum(target), Int(texture)});
        if (Forwarding())
            DefaultGl().BindTexture(target, texture);
    }
    static void APIENTRY TexEnvi(GLenum target, GLenum name, GLint value) {
        // The value comes in as a GLint but is noted as an enum, so that GL_MODULATE prints by
        // name and not as a number.
        Note("glTexEnvi", {Enum(target), Enum(name), Enum(static_cast<GLenum>(value))});
        if (Forwarding())
            DefaultGl().TexEnvi(target, name, value);
    }
    static void APIENTRY TexParameteri(GLenum target, GLenum name, GLint value) {
        Note("glTexParameteri", {Enum(target), Enum(name), Enum(static_cast<GLenum>(value))});
        if (Forwarding())
            DefaultGl().TexParameteri(target, name, value);
    }
    static void APIENTRY Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear,
                                     GLdouble zFar) {
        Note("gluPerspective", {Double(fovy), Double(aspect), Double(zNear), Double(zFar)});
        if (Forwarding())
            DefaultGl().gluPerspective(fovy, aspect, zNear, zFar);
    }
    static GLint APIENTRY Build2DMipmaps(GLenum target, GLint components, GLint width, GLint height,
                                         GLenum format, GLenum type, const void* pixels) {
        const size_t at = Note("gluBuild2DMipmaps", {Enum(target), Int(components), Int(width),
                                                     Int(height), Enum(format), Enum(type)});
        // A null pointer must give 0 bytes, so that the range below is empty and nothing is read
        // through it.
        const size_t bytes = pixels == nullptr ? 0 : ImageBytes(width, height, format, type);
        const uint8_t* first = static_cast<const uint8_t*>(pixels);
        // Copies the pixels now, because the caller may free or change its buffer once the call
        // returns. The pointer itself is not noted.
        active->calls[at].data.assign(first, first + bytes);
        if (Forwarding())
            return DefaultGl().gluBuild2DMipmaps(target, components, width, height, format, type,
                                                 pixels);
        // GLU's code for success, so the caller carries on as if the texture had been built.
        return 0;
    }

    // A function added to GlApi needs its entry here as well, or calls to it escape the list.
    static GlApi Table() {
        GlApi api{};
        api.ClearColor = ClearColor;
        api.ClearDepth = ClearDepth;
        api.ShadeModel = ShadeModel;
        api.Enable = Enable;
        api.Disable = Disable;
        api.DepthFunc = DepthFunc;
        api.Hint = Hint;
        api.Viewport = Viewport;
        api.MatrixMode = MatrixMode;
        api.LoadIdentity = LoadIdentity;
        api.Translatef = Translatef;
        api.Rotatef = Rotatef;
        api.PushMatrix = PushMatrix;
        api.PopMatrix = PopMatrix;
        api.Clear = Clear;
        api.StencilFunc = StencilFunc;
        api.StencilOp = StencilOp;
        api.Begin = Begin;
        api.End = End;
        api.Color3f = Color3f;
        api.TexCoord2f = TexCoord2f;
        api.Vertex3f = Vertex3f;
        api.GenLists = GenLists;
        api.NewList = NewList;
        api.EndList = EndList;
        api.CallList = CallList;
        api.GenTextures = GenTextures;
        api.BindTexture = BindTexture;
        api.TexEnvi = TexEnvi;
        api.TexParameteri = TexParameteri;
        api.gluPerspective = Perspective;
        api.gluBuild2DMipmaps = Build2DMipmaps;
        return api;
    }
};

GlArg Int(int64_t value) {
    // A negative value wraps to its 64-bit two's complement pattern, -1 to all ones, and PrintTo
    // casts it back.
    return {GlArg::Kind::Integer, static_cast<uint64_t>(value)};
}

GlArg Enum(GLenum value) {
    GlArg arg = Int(value);
    arg.shown = GlArg::Shown::Enum;
    return arg;
}

GlArg Primitive(GLenum value) {
    GlArg arg = Int(value);
    arg.shown = GlArg::Shown::Primitive;
    return arg;
}

GlArg Bits(GLbitfield mask) {
    GlArg arg = Int(mask);
    arg.shown = GlArg::Shown::Bits;
    return arg;
}

namespace {

struct Named {
    uint64_t value;
    const char* name;
};

// The names GL gives the values that the program passes, that its tests set
// or may meet, and their near neighbours. The values are GL's, written out
// here so that a name cannot follow a wrong header.
constexpr Named EnumNames[] = {
    {0x0200, "GL_NEVER"},
    {0x0201, "GL_LESS"},
    {0x0202, "GL_EQUAL"},
    {0x0203, "GL_LEQUAL"},
    {0x0204, "GL_GREATER"},
    {0x0205, "GL_NOTEQUAL"},
    {0x0206, "GL_GEQUAL"},
    {0x0207, "GL_ALWAYS"},
    {0x0B44, "GL_CULL_FACE"},
    {0x0B50, "GL_LIGHTING"},
    {0x0B71, "GL_DEPTH_TEST"},
    {0x0B90, "GL_STENCIL_TEST"},
    {0x0BE2, "GL_BLEND"},
    {0x0BF2, "GL_COLOR_LOGIC_OP"},
    {0x0C50, "GL_PERSPECTIVE_CORRECTION_HINT"},
    {0x0DE1, "GL_TEXTURE_2D"},
    {0x1100, "GL_DONT_CARE"},
    {0x1101, "GL_FASTEST"},
    {0x1102, "GL_NICEST"},
    {0x1300, "GL_COMPILE"},
    {0x1301, "GL_COMPILE_AND_EXECUTE"},
    {0x1400, "GL_BYTE"},
    {0x1401, "GL_UNSIGNED_BYTE"},
    {0x1402, "GL_SHORT"},
    {0x1403, "GL_UNSIGNED_SHORT"},
    {0x1404, "GL_INT"},
    {0x1405, "GL_UNSIGNED_INT"},
    {0x1406, "GL_FLOAT"},
    {0x150A, "GL_INVERT"},
    {0x1700, "GL_MODELVIEW"},
    {0x1701, "GL_PROJECTION"},
    {0x1702, "GL_TEXTURE"},
    {0x1903, "GL_RED"},
    {0x1906, "GL_ALPHA"},
    {0x1907, "GL_RGB"},
    {0x1908, "GL_RGBA"},
    {0x1909, "GL_LUMINANCE"},
    {0x190A, "GL_LUMINANCE_ALPHA"},
    {0x1D00, "GL_FLAT"},
    {0x1D01, "GL_SMOOTH"},
    {0x1E00, "GL_KEEP"},
    {0x1E01, "GL_REPLACE"},
    {0x1E02, "GL_INCR"},
    {0x1E03, "GL_DECR"},
    {0x2100, "GL_MODULATE"},
    {0x2101, "GL_DECAL"},
    {0x2200, "GL_TEXTURE_ENV_MODE"},
    {0x2300, "GL_TEXTURE_ENV"},
    {0x2600, "GL_NEAREST"},
    {0x2601, "GL_LINEAR"},
    {0x2700, "GL_NEAREST_MIPMAP_NEAREST"},
    {0x2701, "GL_LINEAR_MIPMAP_NEAREST"},
    {0x2702, "GL_NEAREST_MIPMAP_LINEAR"},
    {0x2703, "GL_LINEAR_MIPMAP_LINEAR"},
    {0x2800, "GL_TEXTURE_MAG_FILTER"},
    {0x2801, "GL_TEXTURE_MIN_FILTER"},
    {0x2802, "GL_TEXTURE_WRAP_S"},
    {0x2803, "GL_TEXTURE_WRAP_T"},
    {0x2900, "GL_CLAMP"},
    {0x2901, "GL_REPEAT"},
    {0x80E0, "GL_BGR"},
    {0x80E1, "GL_BGRA"},
};

// The index is the GL value, GL_POINTS at 0 to GL_POLYGON at 9, so the order must not change.
constexpr const char* PrimitiveNames[] = {
    "GL_POINTS",         "GL_LINES",        "GL_LINE_LOOP", "GL_LINE_STRIP", "GL_TRIANGLES",
    "GL_TRIANGLE_STRIP", "GL_TRIANGLE_FAN", "GL_QUADS",     "GL_QUAD_STRIP", "GL_POLYGON",
};

// Kept apart from EnumNames because the values overlap: 0x0200 is GL_ACCUM_BUFFER_BIT in a mask
// and GL_NEVER as an enum. The order here is the order of printing.
constexpr Named BufferBits[] = {
    {0x4000, "GL_COLOR_BUFFER_BIT"},
    {0x0100, "GL_DEPTH_BUFFER_BIT"},
    {0x0400, "GL_STENCIL_BUFFER_BIT"},
    {0x0200, "GL_ACCUM_BUFFER_BIT"},
};

void PrintBits(uint64_t mask, std::ostream* os) {
    if (mask == 0) {
        *os << "0";
        return;
    }
    // Each named bit found is printed and struck from mask, so what is left at the end has no
    // name: 0x4100 prints as GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, and 0x4001 as
    // GL_COLOR_BUFFER_BIT | 0x1.
    const char* separator = "";
    for (const Named& bit : BufferBits) {
        if ((mask & bit.value) != 0) {
            *os << separator << bit.name;
            separator = " | ";
            mask &= ~bit.value;
        }
    }
    // std::hex sticks to the stream, so std::dec has to follow it, or later numbers would print in
    // hex.
    if (mask != 0)
        *os << separator << "0x" << std::hex << mask << std::dec;
}

} // namespace

const char* GlEnumName(uint64_t value) {
    for (const Named& named : EnumNames)
        if (named.value == value)
            return named.name;
    return nullptr;
}

const char* GlPrimitiveName(uint64_t value) {
    return value < std::size(PrimitiveNames) ? PrimitiveNames[value] : nullptr;
}

GlArg Float(float value) {
    uint32_t bits = 0;
    // Copies the bit pattern rather than converting: 1.0f becomes 0x3F800000, and 0.0f and -0.0f
    // stay distinct.
    std::memcpy(&bits, &value, sizeof bits);
    return FloatBits(bits);
}

GlArg Double(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return DoubleBits(bits);
}

GlArg FloatBits(uint32_t bits) {
    return {GlArg::Kind::Float, bits};
}

GlArg DoubleBits(uint64_t bits) {
    return {GlArg::Kind::Double, bits};
}

GlCall Call(std::string name, std::vector<GlArg> args, std::vector<GlArg> out,
            std::vector<uint8_t> data) {
    GlCall call;
    call.name = std::move(name);
    call.args = std::move(args);
    call.out = std::move(out);
    call.data = std::move(data);
    return call;
}

void PrintTo(const GlArg& arg, std::ostream* os) {
    switch (arg.kind) {
    case GlArg::Kind::Integer: {
        // Stays null for Bits and Number as well as for an unknown enum, so the branches below
        // have to look at `shown` before they call the value nameless.
        const char* name = arg.shown == GlArg::Shown::Enum        ? GlEnumName(arg.bits)
                           : arg.shown == GlArg::Shown::Primitive ? GlPrimitiveName(arg.bits)
                                                                  : nullptr;
        if (arg.shown == GlArg::Shown::Bits) {
            PrintBits(arg.bits, os);
        } else if (name != nullptr) {
            *os << name;
        } else if (arg.shown != GlArg::Shown::Number) {
            // A value with no name here: wrong, or a name the table lacks.
            *os << "0x" << std::hex << arg.bits << std::dec << " (no GL name known)";
        } else {
            *os << static_cast<int64_t>(arg.bits);
            // arg.bits is unsigned, so negative numbers get the hex form too: 9 prints as 9, 10 as
            // 10 (0xa) and -1 as -1 (0xffffffffffffffff).
            if (arg.bits > 9)
                *os << " (0x" << std::hex << arg.bits << std::dec << ")";
        }
        break;
    }
    case GlArg::Kind::Float: {
        float value = 0;
        const uint32_t bits = static_cast<uint32_t>(arg.bits);
        // Nine significant digits, and 17 for a double below, are enough to tell two different
        // values apart; the hex bits beside them do the same for NaNs. 1.0f prints as 1f
        // [0x3f800000].
        std::memcpy(&value, &bits, sizeof value);
        *os << std::setprecision(9) << value << "f [0x" << std::hex << bits << std::dec << "]";
        break;
    }
    case GlArg::Kind::Double: {
        double value = 0;
        std::memcpy(&value, &arg.bits, sizeof value);
        *os << std::setprecision(17) << value << " [0x" << std::hex << arg.bits << std::dec << "]";
        break;
    }
    }
}

void PrintTo(const GlCall& call, std::ostream* os) {
    *os << call.name << "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0)
            *os << ", ";
        PrintTo(call.args[i], os);
    }
    *os << ")";
    if (!call.out.empty()) {
        *os << " -> ";
        for (size_t i = 0; i < call.out.size(); ++i) {
            if (i > 0)
                *os << ", ";
            PrintTo(call.out[i], os);
        }
    }
    if (!call.data.empty())
        *os << " reading " << call.data.size() << " bytes";
}

::testing::AssertionResult SameCalls(const std::vector<GlCall>& actual,
                                     const std::vector<GlCall>& expected) {
    size_t at = 0;
    // Stops at the first unequal pair or at the end of the shorter list, so a list that is merely
    // the beginning of the other still counts as different, at the first call it lacks.
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    if (at == actual.size() && at == expected.size())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << actual.size() << " calls made, " << expected.size()
           << " expected; first difference at call " << at << "\n";
    // Shows two calls either side of the difference. The test avoids going below zero, which
    // size_t would wrap to a huge index. For lists of 5 and 4 calls that agree on the first four,
    // `at` is 4 and calls 2 to 6 are shown, with (nothing) past an end.
    const size_t from = at < 2 ? 0 : at - 2;
    for (size_t i = from; i < at + 3; ++i) {
        std::ostringstream line;
        line << (i == at ? "> #" : "  #") << i << " made:     ";
        if (i < actual.size())
            PrintTo(actual[i], &line);
        else
            line << "(nothing)";
        line << "\n" << (i == at ? "> #" : "  #") << i << " expected: ";
        if (i < expected.size())
            PrintTo(expected[i], &line);
        else
            line << "(nothing)";
        result << line.str() << "\n";
    }
    return result;
}

GlRecorder::GlRecorder(Mode mode) : mode_(mode) {
    // active comes first: once the table is in place, GL calls go through it.
    active = this;
    gl = GlRecording::Table();
}

GlRecorder::~GlRecorder() {
    // The reverse order: the table goes back before the pointer is cleared, so no recording
    // function is reached through gl with active null.
    RestoreGl();
    active = nullptr;
}

std::vector<GlCall> GlRecorder::named(const std::string& name) const {
    std::vector<GlCall> found;
    for (const GlCall& call : calls)
        if (call.name == name)
            found.push_back(call);
    return found;
}

void CallCases::check(const std::string& name, const std::vector<GlCall>& made,
                      const std::vector<GlCall>& expected) {
    // Counted whether or not it matches, since verdict reports the failures against this total.
    ++cases_;
    const ::testing::AssertionResult same = SameCalls(made, expected);
    if (same)
        return;
    const std::string difference = same.message();
    // By reference, so that the name lands in the stored list. The text holds the index of the
    // first difference and the calls around it, so cases share an entry only when all of that
    // agrees.
    for (auto& [text, names] : differences_) {
        if (text == difference) {
            names.push_back(name);
            return;
        }
    }
    differences_.push_back({difference, {name}});
}

::testing::AssertionResult CallCases::verdict() const {
    // With no cases checked at all this also succeeds.
    if (differences_.empty())
        return ::testing::AssertionSuccess();
    size_t failed = 0;
    // A failing case sits in exactly one entry, so the sizes add up to the number of failures:
    // texts with 2 names and 1 name out of 5 cases give "3 of 5 cases differ, in 2 ways".
    for (const auto& difference : differences_)
        failed += difference.second.size();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << failed << " of " << cases_ << " cases differ, in " << differences_.size()
           << (differences_.size() == 1 ? " way" : " ways");
    for (const auto& [text, names] : differences_) {
        result << "\n-- ";
        if (names.size() == cases_)
            result << "every case (" << cases_ << "):";
        else
            result << names.size() << (names.size() == 1 ? " case:" : " cases:");
        const char* separator = " ";
        for (const std::string& name : names) {
            result << separator << name;
            separator = ", ";
        }
        result << "\n" << text;
    }
    return result;
}
