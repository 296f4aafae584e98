#include "app/sdl/picture_shell.h"

#include "app/sdl/library_lines.h"
#include "app/sdl/reporter.h"
#include "picture/picture_probe.h"
#include "texture/picture_scale.h"
#include "texture/rgba_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace {

// SDL's surface (top row first, any pixel format) into the texture's rows,
// as the page hands over what the browser decoded.
void TakeSurface(SDL_Surface* decoded, DecodedPicture& picture) {
    if (!PictureFitsBlock(decoded->w, decoded->h)) {
        SayTooLarge(decoded->w, decoded->h, picture.reason);
        SDL_FreeSurface(decoded);
        return;
    }
    // Bytes red, green, blue, alpha whatever the machine's byte order; four
    // bytes a pixel leave no padding between rows.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) {
        std::snprintf(picture.reason, sizeof picture.reason,
                      "SDL cannot convert the picture (SDL: %s)", SDL_GetError());
        return;
    }
    SDL_LockSurface(rgba);
    picture.block = BlockFromRgba(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h);
    SDL_UnlockSurface(rgba);
    picture.width = rgba->w;
    picture.height = rgba->h;
    SDL_FreeSurface(rgba);
}

// SDL2_image only for the formats whose size the probe read from the header
// (and so refused before decoding where too large), each by its own reader
// rather than by SDL2_image's guess from the bytes: IMG_LoadTyped_RW takes
// the type for a hint only, and hands the file to any reader whose test
// passes first (a PCX header with "<svg" behind it went to the SVG reader,
// at whatever size the drawing gives).
using SdlImageReader = SDL_Surface* (*)(SDL_RWops*);
SdlImageReader SdlImageReaderOf(PictureKind kind) {
    switch (kind) {
    case PictureKind::OtherBmp:
        return IMG_LoadBMP_RW;
    case PictureKind::Pnm:
        return IMG_LoadPNM_RW;
    case PictureKind::Pcx:
        return IMG_LoadPCX_RW;
    case PictureKind::Tga:
        return IMG_LoadTGA_RW;
    default:
        return nullptr;
    }
}

void DecodeWithSdlImage(const char*, PictureKind kind, FILE* stream, DecodedPicture& picture) {
    const SdlImageReader reader = SdlImageReaderOf(kind);
    if (reader == nullptr) {
        std::snprintf(picture.reason, sizeof picture.reason,
                      "not a picture the program can read (none of BMP, PNG, JPEG, GIF, TIFF, "
                      "WebP, PNM, PCX or TGA)");
        return;
    }
    // The stream stays the caller's to close.
    SDL_RWops* from = SDL_RWFromFP(stream, SDL_FALSE);
    if (from == nullptr) {
        std::snprintf(picture.reason, sizeof picture.reason, "SDL cannot read the file (SDL: %s)",
                      SDL_GetError());
        return;
    }
    // The libraries SDL2_image uses may write their own lines: they are the
    // reason, in ours.
    const bool keeping = KeepLibraryLines(KeptLines::Stream);
    SDL_Surface* decoded = reader(from);
    SDL_RWclose(from);
    char told[160] = "";
    if (keeping)
        ReleaseLibraryLines(told, sizeof told, "; ");
    if (decoded == nullptr) {
        if (told[0] != '\0')
            std::snprintf(picture.reason, sizeof picture.reason,
                          "not a picture the program can read (%.150s)", told);
        else
            std::snprintf(picture.reason, sizeof picture.reason,
                          "not a picture the program can read (SDL_image: %.150s)", IMG_GetError());
        return;
    }
    TakeSurface(decoded, picture);
    if (picture.block != nullptr && told[0] != '\0')
        std::snprintf(picture.reason, sizeof picture.reason, "the picture may be damaged (%.150s)",
                      told);
}

// GL's largest texture side, where a GL context is current.
int32_t LargestTexture() {
    if (SDL_GL_GetCurrentContext() == nullptr)
        return 0;
    using GetIntegers = void (*)(unsigned, int*);
    auto get = reinterpret_cast<GetIntegers>(SDL_GL_GetProcAddress("glGetIntegerv"));
    int largest = 0;
    if (get != nullptr)
        get(0x0D33, &largest); // GL_MAX_TEXTURE_SIZE
    return largest;
}

int32_t ShownSideLimit() {
    SDL_DisplayMode desktop{};
    const bool known =
        SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, &desktop) == 0;
    return SideLimit(LargestTexture(), known ? desktop.w : 0, known ? desktop.h : 0);
}

} // namespace

const PictureShell sdlPictureShell = {DecodeWithSdlImage, ShownSideLimit, WarnAboutPicture};
