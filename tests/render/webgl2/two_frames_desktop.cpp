// The desktop side: the fixed-function frame, stencil read directly.
#include "tests/render/webgl2/two_frames.h"

#include <GL/gl.h>

Frame ReadDesktopFrame() {
    glFinish();
    const size_t count = static_cast<size_t>(SurfaceWidth) * SurfaceHeight;
    std::vector<uint8_t> stencil(count);
    std::vector<Rgb8> colour(count);
    // Rows are then packed without padding at any width, which the tightly sized vectors need.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SurfaceWidth, SurfaceHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
                 stencil.data());
    glReadPixels(0, 0, SurfaceWidth, SurfaceHeight, GL_RGB, GL_UNSIGNED_BYTE, colour.data());
    Frame frame;
    frame.colour = colour;
    frame.stencil.resize(count);
    // Only the lowest stencil bit counts, matching the mask of 1 in ReadEs3Frame, so both paths'
    // frames compare alike.
    for (size_t i = 0; i < count; ++i)
        frame.stencil[i] = (stencil[i] & 1) != 0;
    return frame;
}
