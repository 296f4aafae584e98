// Checks a screenshot of the demo's client area: black outside the central
// square, and inside it each pixel either black or the background picture's
// colour at that point, upright and in true colours. With a second
// screenshot, also that the silhouette moved between the two.
//
//   frame_check [--viewport=client] SHOT.ppm PICTURE.ppm [SHOT2.ppm]
// With --viewport=client the viewport is the whole client area, as after a
// size change (the native program in fullscreen), not 800 x 600.
// Binary PPM files (P6, 8 bits), as ImageMagick writes them; PICTURE is the
// BMP converted as it is shown, top row first. Built for the build machine.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

bool ReadPpm(const char* path, Image& image) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    int maxValue = 0;
    char magic[3] = {};
    const bool header =
        std::fscanf(file, "%2s %d %d %d", magic, &image.width, &image.height, &maxValue) == 4 &&
        std::string(magic) == "P6" && maxValue == 255 && image.width > 0 && image.height > 0 &&
        std::fgetc(file) != EOF;
    if (header) {
        image.rgb.resize(size_t(image.width) * image.height * 3);
        const size_t got = std::fread(image.rgb.data(), 1, image.rgb.size(), file);
        std::fclose(file);
        return got == image.rgb.size();
    }
    std::fclose(file);
    return false;
}

bool SameUpsideDown(const Image& picture) {
    const size_t rowBytes = size_t(picture.width) * 3;
    for (int y = 0; y < picture.height / 2; ++y)
        if (!std::equal(picture.At(0, y), picture.At(0, y) + rowBytes,
                        picture.At(0, picture.height - 1 - y)))
            return false;
    return true;
}

// How the picture is compared: as it should be, or deliberately wrong, to
// show that the comparison tells them apart.
enum class View { True, UpsideDown, ChannelsSwapped };

// The picture's colour at (u, v) in 0..1, v from the top, filtered linearly.
void Sample(const Image& picture, double u, double v, View view, double out[3]) {
    if (view == View::UpsideDown)
        v = 1.0 - v;
    const double x = u * picture.width - 0.5, y = v * picture.height - 0.5;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    auto clampX = [&](int i) { return i < 0 ? 0 : (i >= picture.width ? picture.width - 1 : i); };
    auto clampY = [&](int i) { return i < 0 ? 0 : (i >= picture.height ? picture.height - 1 : i); };
    for (int c = 0; c < 3; ++c) {
        const int channel = view == View::ChannelsSwapped ? 2 - c : c;
        const double a = picture.At(clampX(x0), clampY(y0))[channel];
        const double b = picture.At(clampX(x0 + 1), clampY(y0))[channel];
        const double d = picture.At(clampX(x0), clampY(y0 + 1))[channel];
        const double e = picture.At(clampX(x0 + 1), clampY(y0 + 1))[channel];
        out[c] = (a * (1 - fx) + b * fx) * (1 - fy) + (d * (1 - fx) + e * fx) * fy;
    }
}

constexpr int BlackLimit = 10;
constexpr double ColourTolerance = 20.0;
// Pixels this close to the square's edge may go either way.
constexpr double EdgeMargin = 2.0;

bool IsBlack(const unsigned char* p) {
    return p[0] <= BlackLimit && p[1] <= BlackLimit && p[2] <= BlackLimit;
}

// The square on the client area: GL's viewport is 800 x 600 from the client's
// bottom-left corner; the 10-unit quad 20 units away under a 45-degree view.
// A model of the scene of its own: 10 stands for the span of SquareCorners,
// 20 for -SceneDepth, 22.5 for half of FieldOfViewDegrees
// (render/scene_constants.h), so that a change there shows here.
const char SquareAssumes[] = "the 10-unit square 20 units away under a 45-degree field of view, "
                             "in an 800 x 600 viewport from the client's bottom-left corner";
struct Square {
    double left, top, side;
};

bool viewportIsClient = false;

Square SquareFor(int clientWidth, int clientHeight) {
    const double viewportHeight = viewportIsClient ? clientHeight : 600.0;
    const double side = viewportHeight * 10.0 / (2.0 * 20.0 * std::tan(22.5 * M_PI / 180.0));
    if (viewportIsClient)
        return {(clientWidth - side) / 2, (clientHeight - side) / 2, side};
    return {400.0 - side / 2, clientHeight - 300.0 - side / 2, side};
}

// The colours a picture holds, 16 levels a channel: enough to tell "the
// picture's colour, in the wrong place" from "a colour it never has".
class Palette {
  public:
    explicit Palette(const Image& picture) : seen_(16 * 16 * 16, false) {
        for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
            seen_[Bin(picture.rgb[i] / 16, picture.rgb[i + 1] / 16, picture.rgb[i + 2] / 16)] =
                true;
    }
    // Within one level either way, for filtering.
    bool Holds(const unsigned char* p) const {
        for (int r = p[0] / 16 - 1; r <= p[0] / 16 + 1; ++r)
            for (int g = p[1] / 16 - 1; g <= p[1] / 16 + 1; ++g)
                for (int b = p[2] / 16 - 1; b <= p[2] / 16 + 1; ++b)
                    if (r >= 0 && g >= 0 && b >= 0 && r < 16 && g < 16 && b < 16 &&
                        seen_[Bin(r, g, b)])
                        return true;
        return false;
    }

  private:
    static size_t Bin(int r, int g, int b) { return size_t(r) * 256 + size_t(g) * 16 + size_t(b); }
    std::vector<bool> seen_;
};

struct Counts {
    long outsideLit = 0, inside = 0, black = 0, picture = 0, wrong = 0;
    // Of the wrong ones, those whose colour the picture has somewhere else.
    long wrongButPictureColour = 0;
    // The box around every lit pixel of the shot, measured.
    int litLeft = -1, litTop = -1, litRight = -1, litBottom = -1;
};

Counts Check(const Image& shot, const Image& picture, View view) {
    const Square square = SquareFor(shot.width, shot.height);
    const Palette palette(picture);
    Counts counts;
    const double step = 1.0 / square.side;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const unsigned char* p = shot.At(x, y);
            if (!IsBlack(p)) {
                if (counts.litLeft < 0) {
                    counts.litLeft = counts.litRight = x;
                    counts.litTop = counts.litBottom = y;
                }
                counts.litLeft = x < counts.litLeft ? x : counts.litLeft;
                counts.litRight = x > counts.litRight ? x : counts.litRight;
                counts.litTop = y < counts.litTop ? y : counts.litTop;
                counts.litBottom = y > counts.litBottom ? y : counts.litBottom;
            }
            const double cx = x + 0.5 - square.left, cy = y + 0.5 - square.top;
            const bool outside = cx < -EdgeMargin || cy < -EdgeMargin ||
                                 cx > square.side + EdgeMargin || cy > square.side + EdgeMargin;
            const bool inside = cx > EdgeMargin && cy > EdgeMargin &&
                                cx < square.side - EdgeMargin && cy < square.side - EdgeMargin;
            if (outside) {
                counts.outsideLit += !IsBlack(p);
                continue;
            }
            if (!inside)
                continue;
            ++counts.inside;
            if (IsBlack(p)) {
                ++counts.black;
                continue;
            }
            // The nearest match within a pixel either way, for the filter's
            // and the rasteriser's rounding.
            double best = 1e9;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    double colour[3];
                    Sample(picture, cx / square.side + dx * step, cy / square.side + dy * step,
                           view, colour);
                    double worst = 0;
                    for (int c = 0; c < 3; ++c)
                        worst = std::fmax(worst, std::fabs(colour[c] - p[c]));
                    best = std::fmin(best, worst);
                }
            if (best <= ColourTolerance) {
                ++counts.picture;
            } else {
                ++counts.wrong;
                counts.wrongButPictureColour += palette.Holds(p);
            }
        }
    }
    return counts;
}

int Fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--viewport=client") {
        viewportIsClient = true;
        --argc;
        ++argv;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: frame_check [--viewport=client] SHOT.ppm PICTURE.ppm [SHOT2.ppm]\n");
        return 2;
    }
    Image shot, picture;
    if (!ReadPpm(argv[1], shot) || !ReadPpm(argv[2], picture))
        return Fail("cannot read the images");
    const Square square = SquareFor(shot.width, shot.height);
    std::printf("client %dx%d, square %.1f px from (%.1f, %.1f)\n", shot.width, shot.height,
                square.side, square.left, square.top);
    std::printf("  (expected: %s)\n", viewportIsClient
                                          ? "the same square in a viewport of the whole client area"
                                          : SquareAssumes);

    const Counts truth = Check(shot, picture, View::True);
    const Counts flipped = Check(shot, picture, View::UpsideDown);
    const Counts swapped = Check(shot, picture, View::ChannelsSwapped);
    const long lit = truth.picture + truth.wrong;
    std::printf("outside the square: %ld lit pixels\n", truth.outsideLit);
    if (truth.litLeft < 0)
        std::printf("lit area: none, the shot is black\n");
    else
        std::printf(
            "lit area, measured: %d x %d px from (%d, %d); the square expected: %.1f x %.1f "
            "px from (%.1f, %.1f)\n",
            truth.litRight - truth.litLeft + 1, truth.litBottom - truth.litTop + 1, truth.litLeft,
            truth.litTop, square.side, square.side, square.left, square.top);
    std::printf("inside: %ld pixels, %ld black, %ld the picture's colour, %ld neither "
                "(%ld of those in a colour the picture has elsewhere)\n",
                truth.inside, truth.black, truth.picture, truth.wrong, truth.wrongButPictureColour);
    std::printf("against the picture upside down: %ld neither; channels swapped: %ld neither\n",
                flipped.wrong, swapped.wrong);

    if (truth.outsideLit != 0)
        return Fail("something is lit outside the central square");
    if (truth.picture < truth.inside / 50)
        return Fail("hardly any of the picture shows: no silhouette");
    if (truth.black < truth.inside / 50)
        return Fail("hardly any black in the square: the picture is not masked");
    // A few pixels where the mask's edge meets the filter may miss.
    if (truth.wrong > lit / 500) {
        if (truth.wrongButPictureColour * 10 >= truth.wrong * 9)
            std::printf("nearly all of them are the picture's colours in the wrong place: the "
                        "picture is drawn, but not where the expected square puts it (compare "
                        "the lit area with the square above)\n");
        return Fail("pixels in the square are neither black nor the picture's colour");
    }
    // A picture that is the same upside down (one row, say) can only be told
    // apart by its channels.
    if ((!SameUpsideDown(picture) && flipped.wrong < lit / 20) || swapped.wrong < lit / 20)
        return Fail("the comparison cannot tell an upside-down or swapped picture apart");

    if (argc == 4) {
        Image second;
        if (!ReadPpm(argv[3], second) || second.width != shot.width || second.height != shot.height)
            return Fail("cannot read the second screenshot, or its size differs");
        long moved = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                moved += IsBlack(shot.At(x, y)) != IsBlack(second.At(x, y));
        std::printf("silhouette pixels that changed between the two: %ld\n", moved);
        if (moved < 500)
            return Fail("the silhouette did not move");
    }
    std::printf("PASS\n");
    return 0;
}
