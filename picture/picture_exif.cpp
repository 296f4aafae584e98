/*
 * Brings both kinds of payload to one form, lets libexif parse it and checks the orientation entry
 * before using it.
 */
#include "picture/picture_decoded.h"

#include <libexif/exif-data.h>

#include <cstring>
#include <vector>

int32_t ExifOrientation(const uint8_t* data, uint32_t size, bool withExifHeader) {
    // libexif takes the TIFF data behind the APP1 segment's own header.
    std::vector<uint8_t> bytes;
    if (!withExifHeader) {
        static const uint8_t header[6] = {'E', 'x', 'i', 'f', 0, 0};
        bytes.assign(header, header + sizeof header);
    }
    bytes.insert(bytes.end(), data, data + size);
    ExifData* exif = exif_data_new_from_data(bytes.data(), static_cast<unsigned>(bytes.size()));
    if (exif == nullptr)
        return 1;
    int32_t orientation = 1;
    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // exif_get_short reads two bytes, so only a single SHORT with data behind it will do.
    if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components == 1 &&
        entry->data != nullptr) {
        // The bytes 0, 6 mean 6 in big-endian data but 1536 in little-endian.
        const int32_t value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
        if (value >= 1 && value <= 8)
            orientation = value;
    }
    // The entry belongs to exif, so its value is taken out first.
    exif_data_unref(exif);
    return orientation;
}
