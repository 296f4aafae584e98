// The shell's tests start from the program's start state, with the recording
// Win32 table in place and the texture loader's boxes captured, and leave no
// window, context or message behind.
#pragma once

#include "app/win32/api.h"
#include "app/win32/internal.h"
#include "core/platform.h"
#include "core/state.h"
#include "tests/app/win32/win32_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

inline std::vector<std::string>& PlatformBoxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        windowHandle = nullptr;
        deviceContext = nullptr;
        renderContext = nullptr;
        appInstance = GetModuleHandleA(nullptr);
        std::memset(keyDown, 0, sizeof keyDown);
        escapePressed = false;
        frameCount = 0;
        elapsedTime = 0;
        PlatformBoxes().clear();
        platform.showMessage = [](const char* text, const char* caption, unsigned) {
            PlatformBoxes().push_back(std::string(caption) + ": " + text);
        };
        recorder = &InstallWin32Recorder();
    }

    void TearDown() override {
        RestoreWin32();
        RestorePlatform();
        wglMakeCurrent(nullptr, nullptr);
        if (windowHandle != nullptr && IsWindow(windowHandle))
            DestroyWindow(windowHandle);
        UnregisterClassA("OpenGL", GetModuleHandleA(nullptr));
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        EXPECT_TRUE(PlatformBoxes().empty()) << PlatformBoxes().front();
    }

    Win32Recorder* recorder = nullptr;
};
