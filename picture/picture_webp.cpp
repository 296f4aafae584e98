// WebP through libwebp itself rather than SDL2_image, which asked for the
// whole picture's pixels before decoding: here the size is checked from the
// header first, a lossy picture is decoded straight into the block at the
// size it is wanted (libwebp scales while it decodes), bottom row first, and
// the EXIF and ICC chunks are kept for the orientation and the colours. An
// animation shows its first frame.
#include "picture/picture_decoded.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"
#include "texture/picture_scale.h"
#include "texture/rgba_picture.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

const char* StatusText(VP8StatusCode status) {
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return "out of memory";
    case VP8_STATUS_INVALID_PARAM:
        return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR:
        return "bitstream error";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return "unsupported feature";
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return "not enough data";
    default:
        return "cannot decode";
    }
}

void Fail(DecodedPicture& picture, const char* what) {
    ReleaseMemory(picture.block);
    picture.block = nullptr;
    std::snprintf(picture.reason, sizeof picture.reason,
                  "not a picture the program can read (libwebp: %.150s)", what);
}

// The whole file: libwebp decodes from memory. Null when it cannot be read.
uint8_t* ReadWhole(FILE* stream, size_t& size) {
    struct stat status = {};
    if (fstat(fileno(stream), &status) != 0 || status.st_size <= 0)
        return nullptr;
    size = static_cast<size_t>(status.st_size);
    auto* bytes = static_cast<uint8_t*>(AllocateMemory(size));
    size = std::fread(bytes, 1, size, stream);
    return bytes;
}

void KeepChunks(const WebPDemuxer* demux, DecodedPicture& picture) {
    WebPChunkIterator chunk{};
    if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk) != 0) {
        // The TIFF data, with or without the "Exif\0\0" that some writers
        // put before it.
        const uint8_t* data = chunk.chunk.bytes;
        const size_t size = chunk.chunk.size;
        const bool header = size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0;
        picture.orientation = ExifOrientation(data, static_cast<uint32_t>(size), header);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    if (WebPDemuxGetChunk(demux, "ICCP", 1, &chunk) != 0) {
        KeepIccProfile(chunk.chunk.bytes, chunk.chunk.size, picture);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
}

} // namespace

void DecodeWebp(FILE* stream, int32_t maxSide, DecodedPicture& picture) {
    size_t size = 0;
    uint8_t* bytes = ReadWhole(stream, size);
    if (bytes == nullptr) {
        Fail(picture, "the file cannot be read");
        return;
    }
    const WebPData data{bytes, size};
    WebPDemuxer* demux = WebPDemux(&data);
    WebPIterator frame{};
    if (demux == nullptr || WebPDemuxGetFrame(demux, 1, &frame) == 0) {
        WebPDemuxDelete(demux);
        ReleaseMemory(bytes);
        Fail(picture, "no frame in the file");
        return;
    }
    // The canvas the frames are drawn on; the first frame may cover less.
    const auto canvasWidth = static_cast<int64_t>(WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH));
    const auto canvasHeight = static_cast<int64_t>(WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT));
    WebPDecoderConfig config;
    WebPInitDecoderConfig(&config);
    const VP8StatusCode features =
        WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &config.input);
    if (features != VP8_STATUS_OK) {
        WebPDemuxReleaseIterator(&frame);
        WebPDemuxDelete(demux);
        ReleaseMemory(bytes);
        Fail(picture, StatusText(features));
        return;
    }
    const int64_t width = config.input.width, height = config.input.height;
    if (!PictureFitsBlock(canvasWidth, canvasHeight) || !PictureFitsBlock(width, height)) {
        picture.width = static_cast<int32_t>(canvasWidth > width ? canvasWidth : width);
        picture.height = static_cast<int32_t>(canvasHeight > height ? canvasHeight : height);
        picture.tooLarge = true;
        WebPDemuxReleaseIterator(&frame);
        WebPDemuxDelete(demux);
        ReleaseMemory(bytes);
        return;
    }
    KeepChunks(demux, picture);

    // The frame alone, its proportions kept, no larger than makes its middle
    // square (what is shown: MiddleSquare) the side its texture is made at,
    // where that is smaller (libwebp's scaler averages, as ScaleBlock does).
    auto outWidth = static_cast<int32_t>(width), outHeight = static_cast<int32_t>(height);
    const int32_t square = outWidth < outHeight ? outWidth : outHeight;
    const int32_t side = maxSide > 0 ? TextureSide(square, maxSide) : square;
    if (side < square) {
        // Rounded up, so that the shorter side is side exactly.
        outWidth = static_cast<int32_t>((width * side + square - 1) / square);
        outHeight = static_cast<int32_t>((height * side + square - 1) / square);
        config.options.use_scaling = 1;
        config.options.scaled_width = outWidth;
        config.options.scaled_height = outHeight;
    }
    StartBlock(picture, outWidth, outHeight);
    // Straight into the block: red, green, blue, rows bottom first, padded.
    config.options.flip = 1;
    config.output.colorspace = MODE_RGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = picture.block;
    config.output.u.RGBA.stride = static_cast<int>(BlockRowSize(outWidth));
    config.output.u.RGBA.size = BlockRowSize(outWidth) * static_cast<size_t>(outHeight);
    const VP8StatusCode status = WebPDecode(frame.fragment.bytes, frame.fragment.size, &config);
    WebPFreeDecBuffer(&config.output);
    WebPDemuxReleaseIterator(&frame);
    WebPDemuxDelete(demux);
    ReleaseMemory(bytes);
    if (status != VP8_STATUS_OK) {
        Fail(picture, StatusText(status));
        return;
    }
    for (int32_t y = 0; y < picture.height; ++y)
        BlockRow(picture, y); // the padding libwebp leaves
}
