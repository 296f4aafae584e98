/*
 * Without initialisers, these definitions rely on static storage starting at zero.
 */
#include "core/state.h"

bool keyDown[256];
bool escapePressed;
int32_t frameCount;
int32_t elapsedTime;
uint32_t shapeList;
uint32_t backgroundTexture;
