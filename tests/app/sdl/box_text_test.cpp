// A message box's text laid out for the screen: wrapped at blanks, long
// words broken (after a slash where one comes late enough) or shortened in
// the middle, never a character split, never more than a screenful.
#include "app/sdl/box_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Fit(const std::string& text) {
    char out[BoxTextBytes];
    FitBoxText(text.c_str(), out);
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Characters, as the model counts them: every byte that does not continue
// a UTF-8 sequence.
int Characters(const std::string& line) {
    int count = 0;
    for (unsigned char byte : line)
        count += (byte & 0xC0) == 0x80 ? 0 : 1;
    return count;
}

// n times the string.
std::string Times(int n, const std::string& part) {
    std::string all;
    for (int i = 0; i < n; ++i)
        all += part;
    return all;
}

struct FitRow {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const FitRow& row, std::ostream* out) {
    *out << row.name;
}

class FitBoxTextTest : public ::testing::TestWithParam<FitRow> {};

TEST_P(FitBoxTextTest, LaysTheTextOutForTheScreen) {
    const FitRow& row = GetParam();
    const std::string fitted = Fit(row.text);
    EXPECT_EQ(fitted, row.expected);
    // Whatever the text: a screenful of lines, none wider than a line (the
    // last may carry the mark of a cut).
    const std::vector<std::string> lines = Lines(fitted);
    EXPECT_LE(lines.size(), 16u);
    for (const std::string& line : lines)
        EXPECT_LE(Characters(line), 60 + 3) << line;
}

// 60 characters: "word" and a blank, twelve times, without the last blank.
const std::string Sixty = Times(11, "word ") + "words";
// A path 30 folders deep: 579 bytes.
const std::string DeepFolder = Times(30, "/holiday-2026-photo") + "s/sky.jpg";
const std::string Umlauts = Times(70, "\xC3\x96");

INSTANTIATE_TEST_SUITE_P(
    Texts, FitBoxTextTest,
    ::testing::Values(
        FitRow{"shortAsItIs", "sky.png: No such file or directory",
               "sky.png: No such file or directory"},
        FitRow{"empty", "", ""},
        FitRow{"linesAndEmptyLinesKept", "first\n\nthird\r\nfourth", "first\n\nthird\nfourth"},
        FitRow{"aFullLineStays", Sixty, Sixty},
        FitRow{"wrappedAtTheLastBlankThatFits", Sixty + " more and more",
               Sixty + "\nmore and more"},
        FitRow{"blanksBetweenWordsBecomeOne", "a   b", "a b"},
        // 80 characters with a slash after the 45th: broken after it.
        FitRow{"longWordAfterItsSlash", Times(45, "a") + "/" + Times(34, "b"),
               Times(45, "a") + "/\n" + Times(34, "b")},
        // A slash too early (the 10th) leaves too little on the line: cut
        // at 60.
        FitRow{"longWordAtTheLine", Times(9, "a") + "/" + Times(70, "b"),
               Times(9, "a") + "/" + Times(50, "b") + "\n" + Times(20, "b")},
        // Characters, not bytes: 70 two-byte characters, 60 on the first line.
        FitRow{"charactersNotBytes", Umlauts, Times(60, "\xC3\x96") + "\n" + Times(10, "\xC3\x96")},
        // Longer than two lines: the first 20 characters, "...", the last 97
        // (11 of the 26th folder, 4 folders, "s/sky.jpg:"), 120 in all, then
        // broken as a long word after slashes; the reason in full after.
        FitRow{"deepPathShortened", DeepFolder + ": No such file or directory",
               "/holiday-2026-photo/...-2026-photo/holiday-2026-photo/\n"
               "holiday-2026-photo/holiday-2026-photo/holiday-2026-photos/\n"
               "sky.jpg: No such file or directory"},
        FitRow{"aScreenfulAtMost", Times(40, "line\n"), Times(15, "line\n") + "line..."}),
    [](const ::testing::TestParamInfo<FitRow>& row) { return std::string(row.param.name); });

// A cut never splits a character: every multi-byte sequence is whole.
TEST(FitBoxTextCharacters, NoSequenceIsSplit) {
    const std::string path = "/" + Times(200, "\xC3\x96l/") + "Fotos.jpg: Permission denied";
    const std::string fitted = Fit(path);
    for (size_t i = 0; i < fitted.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(fitted[i]);
        if (byte == 0xC3) {
            ASSERT_LT(i + 1, fitted.size());
            EXPECT_EQ(static_cast<unsigned char>(fitted[++i]), 0x96u) << i;
        } else {
            EXPECT_NE(byte, 0x96u) << "a continuation byte alone at " << i;
        }
    }
    EXPECT_NE(fitted.find("Fotos.jpg: Permission denied"), std::string::npos);
}

} // namespace
