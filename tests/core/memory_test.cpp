/*
 * Tests the allocator by swapping platform.allocate for a counting or a failing version. The
 * fixture tests check what AllocateMemory returns and how often it reaches the platform; the death
 * tests make the platform return null in a child process and match the report and exit code 4.
 */
#include "core/memory.h"
#include "core/platform.h"
#include "tests/core/fault_sites.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

int allocateCalls;
// Counts the call, then passes it to the default platform, so the block is real and can be written
// and released.
void* CountingAllocate(size_t size) {
    ++allocateCalls;
    return DefaultPlatform().allocate(size);
}
void* FailingAllocate(size_t) {
    return nullptr;
}

void PrintFatalBox(const char* text, const char* caption, unsigned) {
    std::fprintf(stderr, "%s:%s", caption, text);
    std::fflush(stderr);
}

// Zeroes the shared counter before each test and undoes the replaced platform functions after it,
// so the order of tests does not matter.
class Memory : public testing::Test {
  protected:
    void SetUp() override { allocateCalls = 0; }
    void TearDown() override { RestorePlatform(); }
};

TEST_F(Memory, ZeroBytesGiveNullWithoutAllocating) {
    platform.allocate = CountingAllocate;
    EXPECT_EQ(AllocateMemory(0), nullptr);
    EXPECT_EQ(allocateCalls, 0);
    ReleaseMemory(nullptr);
}

TEST_F(Memory, OtherRequestsGiveOneWritableBlock) {
    platform.allocate = CountingAllocate;
    auto* block = static_cast<unsigned char*>(AllocateMemory(3 * 256 * 256));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(allocateCalls, 1);
    // Fills all 196608 bytes, so a block shorter than requested can show up here.
    std::memset(block, 0xAB, 3 * 256 * 256);
    EXPECT_EQ(block[3 * 256 * 256 - 1], 0xAB);
    ReleaseMemory(block);
}

// Needs no fixture: the platform is changed only in the child, which exits.
TEST(MemoryDeathTest, UnmetRequestEndsInReport203AndExitCode4) {
    EXPECT_EXIT(
        {
            platform.allocate = FailingAllocate;
            platform.showFatalMessage = PrintFatalBox;
            AllocateMemory(1000);
        },
        testing::ExitedWithCode(4), "Error!:\r\nRunError #203 at ");
}

// The report names the code that asked for the memory: the caller of the
// allocator, not the allocator itself.
TEST(MemoryDeathTest, UnmetRequestReportsTheAddressOfItsCaller) {
    CodeRange site = AllocateFromSiteRange();
    ASSERT_LT(site.begin, site.end);
    ASSERT_LT(site.end - site.begin, 64u);
    EXPECT_EXIT(
        {
            expectedSite = site;
            platform.allocate = FailingAllocate;
            platform.showFatalMessage = PrintReportAndPlace;
            AllocateFromSite(1000);
        },
        testing::ExitedWithCode(4), "Error!:\r\nRunError #203 at .+\r\n\\[inside the site\\]");
}

} // namespace
