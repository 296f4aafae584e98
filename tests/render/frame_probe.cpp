/*
 * Reads a drawn frame back from GL and compares it pixel by pixel with a model of the scene kept
 * apart from the renderer's constants. A caller takes ShapeCoverage first, because it draws over
 * the colour buffer, then draws the frame and reads its stencil and colour. JudgeFrame turns the
 * three into counts and boxes, and FrameIsExact makes a test result of them. The pixel arrays
 * share one layout: FrameWidth * FrameHeight entries, bottom row first.
 */
#include "tests/render/frame_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double Pi = 3.14159265358979323846;

// The square spans +-5 units at distance 20 under a 45-degree field of view:
// in pixels, half of it is (5 / 20) / tan(22.5 degrees) of half the height.
// A model of the scene of its own: 5 stands for SquareCorners' half span, 20
// for -SceneDepth, 22.5 for half of FieldOfViewDegrees
// (render/scene_constants.h), so that a change there shows here.
constexpr char ModelAssumes[] =
    "the 10-unit square and the shape 20 units away under a 45-degree field of view";
double SquareHalfPixels() {
    // With a height of 600 this is 300 * 0.25 / 0.41421, about 181.07 pixels. The width plays no
    // part: the vertical field of view sets the scale for both axes as long as the aspect matches
    // the window.
    return (FrameHeight / 2.0) * (5.0 / 20.0) / std::tan(22.5 * Pi / 180.0);
}

// The back buffer of a double-buffered window, the only buffer of an
// offscreen one: wherever the frame went.
void ReadTheDrawnBuffer() {
    GLint drawn = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawn);
    glReadBuffer(static_cast<GLenum>(drawn));
}

bool IsBlack(const Rgb& c) {
    return c[0] == 0 && c[1] == 0 && c[2] == 0;
}

bool IsQuarterColour(const Rgb& c) {
    for (const Rgb& q : QuarterColours)
        if (c == q)
            return true;
    return false;
}

void PutLittle(FILE* file, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

} // namespace

Matrix PerspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar) {
    // Dividing by 360 rather than 180 halves the angle as it turns it into radians: 45 degrees
    // gives f = 1 / tan(22.5 degrees), about 2.414, and at 800 x 600 m[0] is about 1.811.
    const double f = 1.0 / std::tan(fovyDegrees * Pi / 360.0);
    Matrix m{};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (zFar + zNear) / (zNear - zFar);
    // Puts -z into w, so the divide shrinks what is farther away; with m[10] and m[14] it sends z
    // = -zNear to -1 and z = -zFar to 1.
    m[11] = -1.0;
    m[14] = 2.0 * zFar * zNear / (zNear - zFar);
    return m;
}

Matrix IdentityMatrix() {
    Matrix m{};
    m[0] = m[5] = m[10] = m[15] = 1.0;
    return m;
}

Matrix ReadMatrix(GLenum which) {
    GLdouble raw[16] = {};
    glGetDoublev(which, raw);
    Matrix m{};
    for (int i = 0; i < 16; ++i)
        m[i] = raw[i];
    return m;
}

void LoadClutter(GLenum mode) {
    glMatrixMode(mode);
    glLoadIdentity();
    glTranslated(3.0, -2.0, 7.0);
    glRotated(33.0, 0.3, 0.9, 0.1);
    glScaled(2.0, 0.5, 4.0);
}

std::vector<uint8_t> ReadStencil() {
    std::vector<uint8_t> stencil(FrameWidth * FrameHeight);
    // Packs the rows with no gap between them, so that pixel (x, y) sits at y * FrameWidth + x for
    // any width. The setting stays in force afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ReadTheDrawnBuffer();
    glReadPixels(0, 0, FrameWidth, FrameHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    return stencil;
}

std::vector<Rgb> ReadColour() {
    std::vector<Rgb> colour(FrameWidth * FrameHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ReadTheDrawnBuffer();
    glReadPixels(0, 0, FrameWidth, FrameHeight, GL_RGB, GL_UNSIGNED_BYTE, colour.data());
    return colour;
}

std::vector<bool> ShapeCoverage(GLuint list, float angleX, float angleY) {
    // Saves the enables, the clear colour, the logic op and the matrix mode, all changed below.
    // The matrix itself is not among the attributes, hence its own push and pop. The colour buffer
    // is left holding the silhouette.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Every fragment writes all ones, whatever colour the list gives it.
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_SET);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // SceneDepth, written again (see SquareHalfPixels).
    glTranslatef(0.0f, 0.0f, -20.0f);
    // GL multiplies on the right, so a vertex is turned about y first and then about x; swapping
    // the two lines would give another silhouette.
    glRotatef(angleX, 1.0f, 0.0f, 0.0f);
    glRotatef(angleY, 0.0f, 1.0f, 0.0f);
    glCallList(list);
    // Comes before glPopAttrib, which may bring back another matrix mode and so another stack to
    // pop.
    glPopMatrix();
    glPopAttrib();

    const std::vector<Rgb> colour = ReadColour();
    std::vector<bool> covered(colour.size());
    for (size_t i = 0; i < colour.size(); ++i)
        covered[i] = !IsBlack(colour[i]);
    return covered;
}

GLuint MakeQuarterTexture() {
    // Bottom row first: bottom-left, bottom-right, then top-left, top-right.
    const Rgb texels[4] = {QuarterColours[0], QuarterColours[1], QuarterColours[3],
                           QuarterColours[2]};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Two RGB texels make a row of 6 bytes. With an alignment of 4 GL would look for the second
    // row at byte 8, not 6. The initial value goes back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The initial minifying filter wants mipmaps, and with level 0 alone the texture would be
    // incomplete and not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return name;
}

void WriteQuarterBmp(const char* path, int size) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return;
    // Rows are written without padding, so they meet BMP's four-byte row rule when size is a
    // multiple of 4. For size 4 the data takes 48 bytes and the file 54 + 48 = 102.
    const uint32_t dataSize = static_cast<uint32_t>(3 * size * size);
    std::fputs("BM", file);
    PutLittle(file, 54 + dataSize, 4);
    PutLittle(file, 0, 4);
    PutLittle(file, 54, 4);
    PutLittle(file, 40, 4);
    PutLittle(file, static_cast<uint32_t>(size), 4);
    PutLittle(file, static_cast<uint32_t>(size), 4);
    PutLittle(file, 1, 2);
    PutLittle(file, 24, 2);
    for (int i = 0; i < 6; ++i)
        PutLittle(file, 0, 4);
    // Rows bottom first, each pixel blue, green, red.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool right = x >= size / 2;
            const bool top = y >= size / 2;
            const Rgb& c = QuarterColours[top ? (right ? 2 : 3) : (right ? 1 : 0)];
            std::fputc(c[2], file);
            std::fputc(c[1], file);
            std::fputc(c[0], file);
        }
    }
    std::fclose(file);
}

FrameVerdict JudgeFrame(const std::vector<bool>& coverage, const std::vector<uint8_t>& stencil,
                        const std::vector<Rgb>& colour, double blur) {
    const double half = SquareHalfPixels();
    const double centreX = FrameWidth / 2.0;
    const double centreY = FrameHeight / 2.0;
    FrameVerdict verdict;
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * FrameWidth + static_cast<size_t>(x);
            const double dx = x + 0.5 - centreX;
            const double dy = y + 0.5 - centreY;
            // Distance to the nearest side of the square, positive inside. With half at 181.07,
            // column 580 on the middle row has dx 180.5 and edge 0.57, so it is inside; column 581
            // has edge -0.43 and is outside.
            const double edge = half - std::fmax(std::fabs(dx), std::fabs(dy));
            const bool insideSquare = edge > 0.0;

            if (stencil[i] != (coverage[i] ? 1 : 0))
                ++verdict.wrongStencil;
            if (stencil[i] != 0)
                verdict.stencilSet.add(x, y);
            if (coverage[i])
                verdict.covered.add(x, y);
            if (coverage[i] && insideSquare)
                verdict.pictureBelongs.add(x, y);
            if (!coverage[i] && insideSquare)
                ++verdict.blackInsideSquare;
            if (coverage[i] && !insideSquare)
                ++verdict.coveredOutsideSquare;

            const Rgb& c = colour[i];
            if (!IsBlack(c)) {
                ++verdict.pictureShown;
                verdict.lit.add(x, y);
                int quarter = 0;
                while (quarter < 4 && c != QuarterColours[quarter])
                    ++quarter;
                if (quarter < 4)
                    ++verdict.quarterSeen[quarter];
                else
                    ++verdict.otherColour;
            }
            // An uncovered pixel must be black even near an edge, so it is sorted out first. Away
            // from the middle lines and with blur 1.5, a covered pixel in column 583 (edge -2.43)
            // must be black, one in 582 (-1.43) may go either way, and one in 579 (1.57) must show
            // its quarter.
            if (!coverage[i] || edge < -blur) {
                if (!IsBlack(c))
                    ++verdict.colourOutside;
            } else if (edge < blur || std::fabs(dx) < blur || std::fabs(dy) < blur) {
                if (!IsBlack(c) && !IsQuarterColour(c))
                    ++verdict.strayColour;
            } else {
                const Rgb& want = QuarterColours[dy < 0 ? (dx < 0 ? 0 : 1) : (dx < 0 ? 3 : 2)];
                if (c != want)
                    ++verdict.wrongPicture;
            }
        }
    }
    return verdict;
}

void PixelBox::add(int x, int y) {
    // The first pixel sets all four sides. Without this the -1 would win every later std::min and
    // the box would stay marked as empty.
    if (left < 0) {
        left = right = x;
        bottom = top = y;
        return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
}

namespace {

std::ostream& operator<<(std::ostream& os, const PixelBox& box) {
    if (box.left < 0)
        return os << "nowhere";
    return os << (box.right - box.left + 1) << " x " << (box.top - box.bottom + 1) << " px from ("
              << box.left << ", " << box.bottom << ")";
}

} // namespace

std::ostream& operator<<(std::ostream& os, const FrameVerdict& verdict) {
    const double side = 2.0 * SquareHalfPixels();
    char width[32];
    std::snprintf(width, sizeof width, "%.1f", side);
    os << "the model: " << ModelAssumes << ", so the square is " << width << " px wide, centred in "
       << FrameWidth << " x " << FrameHeight << "; boxes from the bottom-left\n";
    os << "  stencil: " << verdict.wrongStencil << " pixels differ from the shape's coverage; set "
       << verdict.stencilSet << ", covered " << verdict.covered << "\n";
    os << "  colour: lit " << verdict.lit << ", the picture belongs " << verdict.pictureBelongs
       << "; " << verdict.colourOutside << " lit where no picture belongs, " << verdict.wrongPicture
       << " of the wrong colour where it does, " << verdict.strayColour << " stray near an edge\n";
    os << "  colours found: red " << verdict.quarterSeen[0] << ", green " << verdict.quarterSeen[1]
       << ", blue " << verdict.quarterSeen[2] << ", yellow " << verdict.quarterSeen[3]
       << ", another " << verdict.otherColour;
    return os;
}

::testing::AssertionResult FrameIsExact(const FrameVerdict& verdict, bool strayCounts) {
    // Black inside the square and covered pixels outside it are normal in a right frame, so those
    // counts do not decide the result.
    if (verdict.wrongStencil == 0 && verdict.colourOutside == 0 && verdict.wrongPicture == 0 &&
        (!strayCounts || verdict.strayColour == 0))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << verdict;
}
