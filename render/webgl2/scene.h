// The scene for WebGL 2 and OpenGL ES 3: the same frame as the GL 1.1 path
// (render/scene.h), drawn with a vertex buffer and shaders instead of the
// fixed-function pipeline, display lists and GLU. The same source builds for
// the browser and natively.
#pragma once

#include <cstdint>

// Once, with the context current: lasting state, the tube's buffers, the
// shaders and the scene's picture. Without a picture it tells the user
// ("Loading Textures") and ends the program with exit code 1; so it does
// when the driver refuses a shader (a box captioned "Error" with the
// driver's log) or the GPU the picture's texture. The picture's pixels stay
// with the scene, for RestoreWebGlScene. Of any picture, here and wherever
// one reaches the scene, only its middle square is kept (MiddleSquare,
// texture/picture_scale.h), scaled down to WebGlPictureSideLimit where it
// is larger.
void InitWebGlScene();
// After the context was lost and given back (or replaced by a new one, which
// holds none of the old objects): everything InitWebGlScene built, the last
// viewport and the picture shown before, without reading a file again; it
// ends the program as InitWebGlScene does.
void RestoreWebGlScene();
// The longest side the picture's texture may have on this context: its
// MAX_TEXTURE_SIZE, and never more than the page's drawing buffer (4096).
// Known once InitWebGlScene has run.
int32_t WebGlPictureSideLimit();
// Gives back the pixels the scene keeps; what is on the GPU stays, but a
// restored context then gets no picture.
void ReleaseWebGlPicture();
// Viewport and perspective for a size in pixels; a height of 0 counts as 1.
// May come before InitWebGlScene, as the window's first size does.
void ResizeWebGlScene(int32_t width, int32_t height);
// One frame from elapsedTime: the tube marks its silhouette in the stencil,
// then the still picture shows through it. The caller presents it.
void DrawWebGlScene();
// A picture the user gave (a dropped file, already on the file system under
// this name). True when it loaded and now is the picture, whose pixels the
// scene keeps in place of the last one's; false when the
// reader refused it, which the reader has already told the user, or the GPU
// did (as UseWebGlPictureBlock): the current picture stays and the program
// goes on.
bool ReplaceWebGlPicture(const char* fileName);
// A picture already in the reader's kind of block (from the program's
// allocator), which the scene takes over: true when it is the picture now;
// false when the GPU took no texture of it (out of memory), which a box
// captioned "Picture" tells, the block is given back and the current
// picture stays.
bool UseWebGlPictureBlock(int32_t width, int32_t height, uint8_t* pixelData);
