// Once the demo runs, a frame must not touch the heap. Natively, with a real
// GL (Mesa on SDL's offscreen driver): the scene is set up as the program
// does it, warmed up, and then every heap allocation in the whole process —
// ours, the C++ library's and the GL driver's — is counted across many
// frames: through the sanitizer's allocation hooks in the sanitizer build,
// through this program's own malloc in front of the C library's otherwise.
// Each allocation is put down to the GL driver when the driver's code is on
// its stack, and to the program otherwise; the program's count must be zero.
// The driver's own is printed: it is Mesa's to keep.
#include "core/state.h"
#include "gl/gl.h"
#include "render/scene.h"
#include "tests/reliability/hostile_bmp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORRELIN_SANITIZER_ALLOCATOR 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace {

std::atomic<bool> counting{false};
std::atomic<long> programAllocations{0};
std::atomic<long> driverAllocations{0};

bool InDriver(void* address) {
    static const char* const driverParts[] = {"_dri.so",  "libGL",      "libGLX",  "libEGL",
                                              "libglapi", "libgallium", "libLLVM", "libSDL2"};
    Dl_info info;
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return false;
    for (const char* part : driverParts)
        if (std::strstr(info.dli_fname, part) != nullptr)
            return true;
    return false;
}

// Keeps the driver and its helpers loaded to the end, so that the leak
// check can name them.
int PinDriver(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

thread_local bool inHook = false;

void OnAllocate(const volatile void*, size_t) {
    if (!counting.load(std::memory_order_relaxed) || inHook)
        return;
    inHook = true;
    void* frames[64];
    int depth = backtrace(frames, 64);
    bool driver = false;
    for (int i = 0; i < depth && !driver; ++i)
        driver = InDriver(frames[i]);
    (driver ? driverAllocations : programAllocations).fetch_add(1, std::memory_order_relaxed);
    inHook = false;
}

void WatchAllocations() {
    // backtrace loads its unwinder on first use; not while counting.
    void* frame[1];
    backtrace(frame, 1);
#ifdef QUORRELIN_SANITIZER_ALLOCATOR
    static bool hooked = false;
    if (!hooked)
        __sanitizer_install_malloc_and_free_hooks(OnAllocate, [](const volatile void*) {});
    hooked = true;
#endif
}

} // namespace

#ifndef QUORRELIN_SANITIZER_ALLOCATOR
// Without the sanitizer's allocator, the process's allocations pass through
// these: the program's own definitions come before the C library's for
// every library loaded, the GL driver's included.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) noexcept {
    void* block = __libc_malloc(size);
    OnAllocate(block, size);
    return block;
}
void* calloc(size_t count, size_t size) noexcept {
    void* block = __libc_calloc(count, size);
    OnAllocate(block, size);
    return block;
}
void* realloc(void* block, size_t size) noexcept {
    void* moved = __libc_realloc(block, size);
    OnAllocate(moved, size);
    return moved;
}
void* memalign(size_t alignment, size_t size) noexcept {
    void* block = __libc_memalign(alignment, size);
    OnAllocate(block, size);
    return block;
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size) noexcept {
    void* block = memalign(alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}
}
#endif

namespace {

constexpr int WarmUpFrames = 60;
constexpr int CountedFrames = 1000;

class FrameAllocations : public ::testing::Test {
  protected:
    void SetUp() override {
        WatchAllocations();
        // A picture of our own, as the program would find it.
        BmpFields fields;
        fields.width = 256;
        fields.height = 256;
        std::vector<uint8_t> picture = BuildBmp(fields, 0, 3 * 256 * 256);
        FILE* file = std::fopen("background.bmp", "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(picture.data(), 1, picture.size(), file);
        std::fclose(file);

        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
        window = SDL_CreateWindow("frames", 0, 0, 800, 600, SDL_WINDOW_OPENGL);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        ResizeScene(800, 600);
        InitScene();
        for (int i = 0; i < WarmUpFrames; ++i)
            Frame(true);
        glFinish();
    }
    void TearDown() override {
        counting = false;
        dl_iterate_phdr(PinDriver, nullptr);
        if (context != nullptr)
            SDL_GL_DeleteContext(context);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_Quit();
        std::remove("background.bmp");
    }

    // What the frame loop does once no message is waiting.
    void Frame(bool present) {
        ++frameCount;
        elapsedTime = (elapsedTime + frameCount * 7) / 2;
        DrawScene();
        if (present)
            SDL_GL_SwapWindow(window);
    }

    // The program's allocations in CountedFrames frames; prints both counts.
    long Count(bool present, const char* what) {
        programAllocations = 0;
        driverAllocations = 0;
        counting = true;
        for (int i = 0; i < CountedFrames; ++i)
            Frame(present);
        glFinish();
        counting = false;
        std::printf("heap allocations in %d frames %s: program %ld, GL driver %ld\n", CountedFrames,
                    what, programAllocations.load(), driverAllocations.load());
        return programAllocations.load();
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

TEST_F(FrameAllocations, DrawingAFrameAllocatesNothing) {
    EXPECT_EQ(Count(false, "drawn"), 0);
}

TEST_F(FrameAllocations, PresentedFramesAllocateNothing) {
    EXPECT_EQ(Count(true, "drawn and presented"), 0);
}

// The count must see an allocation of ours, and put a driver's to the driver.
TEST_F(FrameAllocations, TheCountTellsOursFromTheDriversAllocations) {
    programAllocations = 0;
    driverAllocations = 0;
    counting = true;
    char* volatile block = new char[16];
    block[0] = 1;
    counting = false;
    delete[] block;
    EXPECT_EQ(programAllocations.load(), 1);

    // A new texture's storage is allocated by the driver.
    counting = true;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    static uint8_t texels[64 * 64 * 3];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glFinish();
    counting = false;
    glDeleteTextures(1, &texture);
    EXPECT_EQ(programAllocations.load(), 1);
    EXPECT_GT(driverAllocations.load(), 0);
}

} // namespace
