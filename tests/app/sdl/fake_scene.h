// A scene that records what the shell asks of it, in place of render/.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct FakeScene {
    int initCalls = 0;
    // The picture InitScene was last given.
    std::string picture;
    std::vector<std::pair<int32_t, int32_t>> resizes;
    int framesDrawn = 0;
    // Runs inside every DrawScene, after framesDrawn has been raised.
    std::function<void()> onDraw;
    // When set, InitScene and ResizeScene are written down here too, among
    // the calls of another recording.
    std::vector<std::string>* log = nullptr;
};

extern FakeScene fakeScene;

void ResetFakeScene();
