// The colours a picture's embedded ICC profile says, turned into sRGB's
// (what the screen is taken to show) with lcms2: a photo saved in a wider
// space, Adobe RGB or ProPhoto, otherwise shows dull and shifted.
#include "picture/picture_decoded.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"

#include <lcms2.h>

#include <cstring>

namespace {

// A damaged profile is not worth a line: the picture shows as stored.
void SayNothing(cmsContext, cmsUInt32Number, const char*) {}

} // namespace

void KeepIccProfile(const uint8_t* data, size_t size, DecodedPicture& picture) {
    if (picture.profile != nullptr || data == nullptr || size == 0 || size > MaxIccProfile)
        return;
    picture.profile = static_cast<uint8_t*>(AllocateMemory(size));
    std::memcpy(picture.profile, data, size);
    picture.profileSize = size;
}

void ApplyIccProfile(DecodedPicture& picture) {
    uint8_t* const profile = picture.profile;
    const size_t size = picture.profileSize;
    picture.profile = nullptr;
    picture.profileSize = 0;
    if (profile == nullptr)
        return;
    if (picture.block != nullptr) {
        cmsSetLogErrorHandler(SayNothing);
        cmsHPROFILE from = cmsOpenProfileFromMem(profile, static_cast<cmsUInt32Number>(size));
        // Only a profile of RGB pixels fits the block's; a grey or CMYK one
        // described pixels the decoder has already made RGB.
        if (from != nullptr && cmsGetColorSpace(from) == cmsSigRgbData) {
            cmsHPROFILE to = cmsCreate_sRGBProfile();
            cmsHTRANSFORM transform =
                cmsCreateTransform(from, TYPE_RGB_8, to, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
            if (transform != nullptr) {
                const size_t rowSize = BlockRowSize(picture.width);
                for (int32_t y = 0; y < picture.height; ++y) {
                    uint8_t* row = picture.block + rowSize * static_cast<size_t>(y);
                    cmsDoTransform(transform, row, row,
                                   static_cast<cmsUInt32Number>(picture.width));
                }
                cmsDeleteTransform(transform);
            }
            cmsCloseProfile(to);
        }
        if (from != nullptr)
            cmsCloseProfile(from);
    }
    ReleaseMemory(profile);
}
