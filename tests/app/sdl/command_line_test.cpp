// The native program's command line, and where it looks for its picture.
#include "app/sdl/command_line.h"

#include "core/platform.h"
#include "tests/app/sdl/message_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct ArgvRow {
    const char* name;
    std::vector<const char*> arguments; // after the program's name
    CommandAction action;
    const char* picture; // Run: the PICTURE given, or null
    std::string refusal; // Refuse: the line
};

void PrintTo(const ArgvRow& row, std::ostream* out) {
    *out << row.name;
}

class ParseCommandLineTest : public ::testing::TestWithParam<ArgvRow> {};

TEST_P(ParseCommandLineTest, TakesTheArgumentsInOrder) {
    const ArgvRow& row = GetParam();
    std::vector<const char*> argv{"quorrelin"};
    argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
    argv.push_back(nullptr);
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size() - 1), argv.data());
    ASSERT_EQ(line.action, row.action);
    if (row.action == CommandAction::Run) {
        if (row.picture == nullptr) {
            EXPECT_EQ(line.picture, nullptr);
        } else {
            EXPECT_STREQ(line.picture, row.picture);
        }
    }
    if (row.action == CommandAction::Refuse) {
        EXPECT_EQ(line.refusal, row.refusal);
    }
}

// 30 folders deep, 600 bytes in all; and 120 characters of "Öl" (two bytes
// each for "Ö") and a JPEG's name, more than 255 bytes though less than 255
// characters. The command line takes any path: the system's own limit is
// the system's to tell.
std::string Nested(const std::string& folder, size_t bytes) {
    std::string path;
    while (path.size() + folder.size() + 1 + 8 <= bytes)
        path += folder + "/";
    path += std::string(bytes - path.size() - 4, 'p') + ".jpg";
    return path;
}
const std::string DeepPath = Nested("/photos-2026-holiday", 600);
const std::string UmlautPath = Nested("Fotos \xC3\x96l", 300);
const std::string SystemLongestPath(PATH_MAX - 1, 'p');

INSTANTIATE_TEST_SUITE_P(
    Argv, ParseCommandLineTest,
    ::testing::Values(
        ArgvRow{"nothing", {}, CommandAction::Run, nullptr, ""},
        ArgvRow{"picture", {"sky.bmp"}, CommandAction::Run, "sky.bmp", ""},
        ArgvRow{"pathPicture", {"/srv/p/sky.bmp"}, CommandAction::Run, "/srv/p/sky.bmp", ""},
        ArgvRow{"shortHelp", {"-h"}, CommandAction::Help, nullptr, ""},
        ArgvRow{"longHelp", {"--help"}, CommandAction::Help, nullptr, ""},
        ArgvRow{"shortVersion", {"-V"}, CommandAction::Version, nullptr, ""},
        ArgvRow{"longVersion", {"--version"}, CommandAction::Version, nullptr, ""},
        ArgvRow{"helpAfterPicture", {"sky.bmp", "--help"}, CommandAction::Help, nullptr, ""},
        ArgvRow{"firstOfHelpAndVersion", {"-V", "-h"}, CommandAction::Version, nullptr, ""},
        ArgvRow{"unknownLong",
                {"--no-such-option"},
                CommandAction::Refuse,
                nullptr,
                Text(MessageId::UnknownOption, "--no-such-option")},
        ArgvRow{"unknownShort",
                {"-x"},
                CommandAction::Refuse,
                nullptr,
                Text(MessageId::UnknownOption, "-x")},
        ArgvRow{"lowerCaseV",
                {"-v"},
                CommandAction::Refuse,
                nullptr,
                Text(MessageId::UnknownOption, "-v")},
        ArgvRow{"helpWithValue",
                {"--help=yes"},
                CommandAction::Refuse,
                nullptr,
                Text(MessageId::OptionTakesNoArgument, "help")},
        // As getopt_long: the start of one option's name is that option.
        ArgvRow{"helpCut", {"--hel"}, CommandAction::Help, nullptr, ""},
        ArgvRow{"helpFirstLetter", {"--h"}, CommandAction::Help, nullptr, ""},
        ArgvRow{"versionCut", {"--vers"}, CommandAction::Version, nullptr, ""},
        ArgvRow{"cutWithValue",
                {"--he=1"},
                CommandAction::Refuse,
                nullptr,
                Text(MessageId::OptionTakesNoArgument, "help")},
        ArgvRow{"longerThanAName",
                {"--helpful"},
                CommandAction::Refuse,
                nullptr,
                Text(MessageId::UnknownOption, "--helpful")},
        ArgvRow{"threeDashes",
                {"---"},
                CommandAction::Refuse,
                nullptr,
                Text(MessageId::UnknownOption, "---")},
        // Short options grouped, taken in order: the first that acts ends it.
        ArgvRow{"helpThenVersion", {"-hV"}, CommandAction::Help, nullptr, ""},
        ArgvRow{"versionThenHelp", {"-Vh"}, CommandAction::Version, nullptr, ""},
        ArgvRow{"helpThenUnknown", {"-hx"}, CommandAction::Help, nullptr, ""},
        ArgvRow{"unknownThenHelp",
                {"-xh"},
                CommandAction::Refuse,
                nullptr,
                Text(MessageId::UnknownOption, "-x")},
        ArgvRow{"unknownNonAscii",
                {"-\xC3\xA9h"},
                CommandAction::Refuse,
                nullptr,
                Text(MessageId::UnknownOption, "-\xC3\xA9")},
        ArgvRow{"unknownBeforeHelp",
                {"-x", "--help"},
                CommandAction::Refuse,
                nullptr,
                Text(MessageId::UnknownOption, "-x")},
        ArgvRow{"twoPictures",
                {"a.bmp", "b.bmp"},
                CommandAction::Refuse,
                nullptr,
                Text(MessageId::SecondPicture, "b.bmp")},
        ArgvRow{"endOfOptions", {"--", "-h"}, CommandAction::Run, "-h", ""},
        ArgvRow{"endOfOptionsOnly", {"--"}, CommandAction::Run, nullptr, ""},
        ArgvRow{"dashIsAFile", {"-"}, CommandAction::Run, "-", ""},
        ArgvRow{
            "emptyPicture", {""}, CommandAction::Refuse, nullptr, Text(MessageId::EmptyPicture)},
        ArgvRow{"emptyAfterEnd",
                {"--", ""},
                CommandAction::Refuse,
                nullptr,
                Text(MessageId::EmptyPicture)},
        ArgvRow{"deepPath", {DeepPath.c_str()}, CommandAction::Run, DeepPath.c_str(), ""},
        ArgvRow{"nonAsciiPath", {UmlautPath.c_str()}, CommandAction::Run, UmlautPath.c_str(), ""},
        ArgvRow{"systemLongest",
                {SystemLongestPath.c_str()},
                CommandAction::Run,
                SystemLongestPath.c_str(),
                ""}),
    [](const ::testing::TestParamInfo<ArgvRow>& row) { return std::string(row.param.name); });

TEST(CommandLineTextTest, UsageNamesTheFormAndEveryOption) {
    const std::string usage = UsageText();
    EXPECT_EQ(usage.rfind("Usage: quorrelin [OPTIONS] [PICTURE]\n", 0), 0u);
    EXPECT_THAT(usage, HasSubstr("-h, --help"));
    EXPECT_THAT(usage, HasSubstr("-V, --version"));
    EXPECT_THAT(usage, HasSubstr("background.bmp"));
    EXPECT_EQ(usage.back(), '\n');
}

TEST(CommandLineTextTest, VersionIsTheNameAndTheProjectVersion) {
    EXPECT_EQ(std::string(VersionText()), std::string("quorrelin ") + ProjectVersion + "\n");
}

// The search through the platform table: the files that "exist" are those
// of the set, and every name tried is written down.
class FindPictureTest : public ::testing::Test {
  protected:
    static inline std::set<std::string> existing;
    static inline std::vector<std::string> tried;
    static inline int openFiles = 0;

    void SetUp() override {
        existing.clear();
        tried.clear();
        openFiles = 0;
        platform.openFile = [](const char* name) -> PlatformFile {
            tried.push_back(name);
            if (existing.count(name) == 0)
                return nullptr;
            ++openFiles;
            return &openFiles;
        };
        platform.closeFile = [](PlatformFile) { --openFiles; };
    }
    void TearDown() override {
        RestorePlatform();
        // Every file looked at was closed again.
        EXPECT_EQ(openFiles, 0);
    }

    static std::string Find(const char* folder) {
        char found[PATH_MAX];
        FindPicture(folder, found);
        return found;
    }
};

TEST_F(FindPictureTest, BesideTheProgramFirstAndNeverTheWorkingDirectory) {
    // A stray picture in the working directory (the home folder, from a
    // desktop's menu) is not the one that came with the program.
    existing = {"background.bmp", "/opt/q/bin/background.bmp",
                "/opt/q/bin/../share/quorrelin/background.bmp"};
    EXPECT_EQ(Find("/opt/q/bin"), "/opt/q/bin/background.bmp");
    EXPECT_THAT(tried, ElementsAre("/opt/q/bin/background.bmp"));
}

TEST_F(FindPictureTest, ThenTheInstalledDataFolder) {
    existing = {"background.bmp", "/opt/q/bin/../share/quorrelin/background.bmp"};
    EXPECT_EQ(Find("/opt/q/bin"), "/opt/q/bin/../share/quorrelin/background.bmp");
    EXPECT_THAT(tried, ElementsAre("/opt/q/bin/background.bmp",
                                   "/opt/q/bin/../share/quorrelin/background.bmp"));
}

TEST_F(FindPictureTest, NowhereLeavesTheInstalledPathForTheRefusal) {
    existing = {"background.bmp"};
    EXPECT_EQ(Find("/opt/q/bin"), "/opt/q/bin/../share/quorrelin/background.bmp");
    EXPECT_EQ(tried.size(), 2u);
    tried.clear();
    // Without the program's folder nothing is tried, and nothing found.
    EXPECT_EQ(Find(nullptr), "");
    EXPECT_TRUE(tried.empty());
}

TEST_F(FindPictureTest, DeepFoldersAreSearched) {
    // A program 30 folders deep, 600 bytes and more: both places are tried.
    const std::string folder = Nested("/opt/quorrelin-2026", 600) + "/bin";
    existing = {folder + "/../share/quorrelin/background.bmp"};
    EXPECT_EQ(Find(folder.c_str()), folder + "/../share/quorrelin/background.bmp");
    EXPECT_THAT(tried, ElementsAre(folder + "/background.bmp",
                                   folder + "/../share/quorrelin/background.bmp"));
}

TEST_F(FindPictureTest, PathsTheSystemWouldRefuseArePassedOver) {
    // PATH_MAX - 1 bytes in all beside the program, the longest path the
    // system takes; the data folder's path is longer and never tried, though
    // it "exists".
    const std::string folder(PATH_MAX - 1 - std::string("/background.bmp").size(), 'f');
    existing = {folder + "/../share/quorrelin/background.bmp"};
    EXPECT_EQ(Find(folder.c_str()), folder + "/background.bmp");
    EXPECT_THAT(tried, ElementsAre(folder + "/background.bmp"));
    // Longer still: no candidate fits, and none is named.
    EXPECT_EQ(Find((folder + "f").c_str()), "");
    existing.insert(folder + "/background.bmp");
    EXPECT_EQ(Find(folder.c_str()), folder + "/background.bmp");
}

} // namespace
