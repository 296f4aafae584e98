#include "tests/app/sdl/fake_scene.h"

#include "render/scene.h"

FakeScene fakeScene;

void ResetFakeScene() {
    fakeScene = FakeScene{};
}

void InitScene() {
    ++fakeScene.initCalls;
}

void ResizeScene(int32_t width, int32_t height) {
    fakeScene.resizes.emplace_back(width, height);
}

void DrawScene() {
    ++fakeScene.framesDrawn;
    if (fakeScene.onDraw)
        fakeScene.onDraw();
}
