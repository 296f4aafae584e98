// The key table's writes: down on press, up on release, and Escape's press
// kept for the frame that looks at it.
#include "app/common/key_table.h"

#include "core/state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct KeyChange {
    int32_t key;
    bool down;
};

struct EscapeRow {
    const char* name;
    std::vector<KeyChange> beforeFrame;
    bool frameEnds;
    bool escapeHeldAfter;
};

void PrintTo(const EscapeRow& row, std::ostream* out) {
    *out << row.name;
}

class EscapeRequestTest : public ::testing::TestWithParam<EscapeRow> {
  protected:
    void SetUp() override {
        std::memset(keyDown, 0, sizeof keyDown);
        escapePressed = false;
    }
};

TEST_P(EscapeRequestTest, TheFrameAfterTheChangesSeesWhatWasPressed) {
    const EscapeRow& row = GetParam();
    for (const KeyChange& change : row.beforeFrame)
        SetKeyDown(change.key, change.down);
    EXPECT_EQ(keyDown[27], row.escapeHeldAfter);
    EXPECT_EQ(TakeEscapeRequest(), row.frameEnds);
    // A press is used up by the check; a held key is still seen.
    EXPECT_EQ(TakeEscapeRequest(), row.escapeHeldAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EscapeRequestTest,
    ::testing::Values(
        EscapeRow{"nothing", {}, false, false}, EscapeRow{"press", {{27, true}}, true, true},
        EscapeRow{"pressAndRelease", {{27, true}, {27, false}}, true, false},
        EscapeRow{"releaseAlone", {{27, false}}, false, false},
        EscapeRow{"otherKeyTapped", {{0x41, true}, {0x41, false}}, false, false},
        EscapeRow{
            "tapAmongOthers", {{0x41, true}, {27, true}, {0x20, true}, {27, false}}, true, false},
        EscapeRow{"outsideTheTable", {{27 + 256, true}, {-229, true}}, false, false}),
    [](const ::testing::TestParamInfo<EscapeRow>& row) { return std::string(row.param.name); });

TEST(KeyTableTest, DownOnPressUpOnReleaseForEveryCode) {
    std::memset(keyDown, 0, sizeof keyDown);
    escapePressed = false;
    for (int32_t key = 0; key < 256; ++key)
        SetKeyDown(key, true);
    for (int32_t key = 0; key < 256; ++key)
        EXPECT_TRUE(keyDown[key]) << key;
    for (int32_t key = 0; key < 256; key += 2)
        SetKeyDown(key, false);
    for (int32_t key = 0; key < 256; ++key)
        EXPECT_EQ(keyDown[key], key % 2 == 1) << key;
    // Codes past either end leave every entry as it was.
    SetKeyDown(256, false);
    SetKeyDown(-1, false);
    for (int32_t key = 0; key < 256; ++key)
        EXPECT_EQ(keyDown[key], key % 2 == 1) << key;
}

} // namespace
