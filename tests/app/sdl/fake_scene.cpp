/*
 * Stands in for the renderer by recording each scene call in one global record, which tests read
 * back and whose hook they use to act in mid-frame.
 */
#include "tests/app/sdl/fake_scene.h"

#include "render/scene.h"

FakeScene fakeScene;

void ResetFakeScene() {
    // Assigning a fresh record also drops onDraw and log, which may refer to an earlier test's
    // locals.
    fakeScene = FakeScene{};
}

void InitScene(const char* pictureName) {
    ++fakeScene.initCalls;
    fakeScene.picture = pictureName;
    if (fakeScene.log != nullptr)
        fakeScene.log->push_back("InitScene");
}

void ResizeScene(int32_t width, int32_t height) {
    fakeScene.resizes.emplace_back(width, height);
    if (fakeScene.log != nullptr)
        fakeScene.log->push_back("ResizeScene(" + std::to_string(width) + "," +
                                 std::to_string(height) + ")");
}

void DrawScene() {
    ++fakeScene.framesDrawn;
    if (fakeScene.onDraw)
        fakeScene.onDraw();
}
