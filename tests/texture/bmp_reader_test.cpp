// The BMP reader against small files built here, served through a fake
// seam that records every read, box and allocation.
#include "core/memory.h"
#include "texture/bmp_reader.h"
#include "tests/texture/bmp_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs LoadBitmapFile on files composed by MakeBmp and checks both what the caller receives and
// what the reader asked of the platform. A test puts bytes into a FakeDisk, calls Load with a
// fresh Loaded, then compares the pixels with ExpectedRows, which works out the right answer
// independently from the same data. The recorded reads, allocations, releases and messages show
// the order and cost of the work. The last two tests leave this pattern: one goes through the real
// file services, the other runs in a child process that must exit.
constexpr int32_t Untouched = -7777;

// Owns the block the reader hands out and releases it at the end of the scope. Copying is deleted
// because two owners would release the same block twice. Where a test has a FakeDisk, the Loaded
// is declared after it and so is destroyed first, while the fake is still installed.
struct Loaded {
    // Starts at a value that no file here carries, so a test can tell "never written" from
    // "written as 0".
    int32_t width = Untouched;
    int32_t height = Untouched;
    uint8_t* pixels = nullptr;
    Loaded() = default;
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    ~Loaded() { ReleaseMemory(pixels); }
};

// All three results go through references into out, so whatever the reader leaves alone keeps its
// starting value and can be checked afterwards.
void Load(const char* name, Loaded& out) {
    LoadBitmapFile(MakeCountedString(name), out.width, out.height, out.pixels);
}

// The member installs the fake seam before the test body runs and restores the platform after it.
// A test that makes its own FakeDisk hands the seam to that one, and its destructor restores the
// platform; from then on the member no longer serves files. Such tests therefore use only their
// own disk.
class BmpReader : public testing::Test {
  protected:
    FakeDisk disk;
};

TEST_F(BmpReader, OrdinaryFileIsReadFromOffset54AndSwappedToRedGreenBlue) {
    const size_t size = 3 * 256 * 256;
    std::vector<uint8_t> data = PatternBytes(size);
    // The first pixel as stored: blue 0x10, green 0x20, red 0x30. It must come out as 0x30, 0x20,
    // 0x10.
    data[0] = 0x10;
    data[1] = 0x20;
    data[2] = 0x30;
    BmpHeader header;
    header.width = 256;
    header.height = 256;
    disk.add("background.bmp", MakeBmp(header, data));

    Loaded loaded;
    Load("background.bmp", loaded);

    ASSERT_NE(loaded.pixels, nullptr);
    EXPECT_EQ(loaded.width, 256);
    EXPECT_EQ(loaded.height, 256);
    // The file header of 14 bytes, the information header of 40, then all 196608 pixel bytes in
    // one request. With offBits at 54 nothing is skipped in between.
    EXPECT_EQ(disk.reads, (std::vector<uint32_t>{14, 40, size}));
    // A single block of exactly the pixel size: the swap to red, green, blue asks for no second
    // one.
    EXPECT_EQ(disk.allocations, (std::vector<size_t>{size}));
    EXPECT_EQ(loaded.pixels[0], 0x30);
    EXPECT_EQ(loaded.pixels[1], 0x20);
    EXPECT_EQ(loaded.pixels[2], 0x10);
    // Rows in file order: the first row handed out is the file's first.
    EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height),
              ExpectedRows(data, 256, 256, 3));
    EXPECT_TRUE(disk.messages.empty());
    EXPECT_EQ(disk.opens, 1);
    EXPECT_EQ(disk.closes, 1);
}

TEST_F(BmpReader, StatedImageSizeAtLeastTheRowsIsReadAndKept) {
    // 3 x 256 x 256 reads the same bytes as 0; a larger stated size that
    // the file holds is read whole, but only the pixels are swapped.
    const size_t rowsSize = 3 * 256 * 256;
    // The file is built with exactly as many pixel bytes as it states, so the larger size is not a
    // short read.
    for (uint32_t stated : {uint32_t{rowsSize}, uint32_t{rowsSize + 100}}) {
        SCOPED_TRACE(stated);
        FakeDisk fresh;
        std::vector<uint8_t> data = PatternBytes(stated);
        BmpHeader header;
        header.width = 256;
        header.height = 256;
        header.sizeImage = stated;
        fresh.add("a.bmp", MakeBmp(header, data));
        Loaded loaded;
        Load("a.bmp", loaded);
        ASSERT_NE(loaded.pixels, nullptr);
        EXPECT_EQ(fresh.reads, (std::vector<uint32_t>{14, 40, stated}));
        EXPECT_EQ(fresh.allocations, (std::vector<size_t>{stated}));
        EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height),
                  ExpectedRows(data, 256, 256, 3));
        // The 100 bytes past the rows must arrive as stored, not swapped. For the smaller stated
        // size both ranges are empty and this holds trivially.
        EXPECT_EQ(std::vector<uint8_t>(loaded.pixels + rowsSize, loaded.pixels + stated),
                  std::vector<uint8_t>(data.begin() + rowsSize, data.end()));
    }
}

TEST_F(BmpReader, ColourTableOfClrUsedBytesIsReadFreedAndThePixelsFollowIt) {
    std::vector<uint8_t> body = {0xEE, 0xEE}; // two bytes of colour table
    std::vector<uint8_t> data = PatternBytes(3 * 4 * 2);
    body.insert(body.end(), data.begin(), data.end());
    BmpHeader header;
    // Counted in bytes: the table fills offsets 54 and 55, and the pixels begin at 56.
    header.clrUsed = 2;
    header.offBits = 54; // earlier than the table's end: the table rules
    disk.add("a.bmp", MakeBmp(header, body));

    Loaded loaded;
    Load("a.bmp", loaded);

    ASSERT_NE(loaded.pixels, nullptr);
    // No read falls between the table and the 24 pixel bytes, because offBits lies before the
    // table's end and leaves nothing to skip.
    EXPECT_EQ(disk.reads, (std::vector<uint32_t>{14, 40, 2, 24}));
    EXPECT_EQ(disk.allocations, (std::vector<size_t>{2, 24}));
    EXPECT_EQ(disk.releases, 1); // the table; the pixels are the caller's
    EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height),
              ExpectedRows(data, 4, 2, 3));
}

TEST_F(BmpReader, SignatureIsNotTested) {
    std::vector<uint8_t> data = PatternBytes(24);
    BmpHeader header;
    // A refusal would leave pixels null and show a box; the checks below exclude both.
    header.signature[0] = 'X';
    header.signature[1] = 'Y';
    disk.add("a.bmp", MakeBmp(header, data));
    Loaded loaded;
    Load("a.bmp", loaded);
    ASSERT_NE(loaded.pixels, nullptr);
    EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height),
              ExpectedRows(data, 4, 2, 3));
    EXPECT_TRUE(disk.messages.empty());
}

TEST_F(BmpReader, MissingFileSaysSoWithAnOpeningQuoteOnly) {
    Loaded loaded;
    // Nothing was added to the disk, so the fake's Open returns null.
    Load("missing.bmp", loaded);
    EXPECT_EQ(loaded.pixels, nullptr);
    EXPECT_EQ(loaded.width, Untouched);
    EXPECT_EQ(loaded.height, Untouched);
    ASSERT_EQ(disk.messages.size(), 1u);
    // The text stops after the name; a closing quote would fail this comparison.
    EXPECT_EQ(disk.messages[0].text, "Error opening \"missing.bmp");
    EXPECT_EQ(disk.messages[0].caption, "BMP Unit");
    EXPECT_EQ(disk.messages[0].type, MessageOk);
    EXPECT_TRUE(disk.allocations.empty());
}

TEST_F(BmpReader, OpeningMessageIsCutAt255Characters) {
    // The name alone is below 255 characters; the 15 of the opening words bring the message to
    // 265, so it is the composed text that passes the limit.
    const std::string name(250, 'n');
    Loaded loaded;
    Load(name.c_str(), loaded);
    ASSERT_EQ(disk.messages.size(), 1u);
    // 255 - 15 leaves 240 of the 250 letters; the last 10 are lost.
    EXPECT_EQ(disk.messages[0].text, "Error opening \"" + name.substr(0, 255 - 15));
}

TEST_F(BmpReader, FileEndingInTheColourTableWritesNothing) {
    BmpHeader header;
    header.clrUsed = 8;
    // The table should be 8 bytes, but the file ends after 3.
    disk.add("a.bmp", MakeBmp(header, {1, 2, 3}));
    Loaded loaded;
    Load("a.bmp", loaded);
    EXPECT_EQ(loaded.pixels, nullptr);
    // Untouched sizes show that the table is read before width and height are written.
    EXPECT_EQ(loaded.width, Untouched);
    EXPECT_EQ(loaded.height, Untouched);
    ASSERT_EQ(disk.messages.size(), 1u);
    EXPECT_EQ(disk.messages[0].text, "Error reading palette");
    EXPECT_EQ(disk.messages[0].caption, "BMP Unit");
    EXPECT_EQ(disk.messages[0].type, MessageOk);
    EXPECT_EQ(disk.closes, 1);
    // The table's block is released on the failing path too, just as the file is closed.
    EXPECT_EQ(disk.releases, 1);
}

TEST_F(BmpReader, FileEndingInThePixelsHandsOutTheBlockSwappedAndZeroFilled) {
    // 10 of 24 bytes: three whole pixels and one byte of the fourth.
    std::vector<uint8_t> data = PatternBytes(10);
    BmpHeader header;
    disk.add("a.bmp", MakeBmp(header, data));
    Loaded loaded;
    Load("a.bmp", loaded);

    // Unlike a short colour table, short pixel data is reported and still handed out, with its
    // size set.
    ASSERT_NE(loaded.pixels, nullptr);
    EXPECT_EQ(loaded.width, 4);
    EXPECT_EQ(loaded.height, 2);
    ASSERT_EQ(disk.messages.size(), 1u);
    EXPECT_EQ(disk.messages[0].text, "Error reading bitmap data");
    EXPECT_EQ(disk.messages[0].caption, "BMP Unit");
    EXPECT_EQ(disk.closes, 1);
    // The expectation pads the file with zeros before swapping. The fourth pixel has only its blue
    // byte, data[9], so it comes out as 0, 0, data[9]; swapping only the whole pixels would leave
    // that byte in first place.
    data.resize(24, 0);
    EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height),
              ExpectedRows(data, 4, 2, 3));
}

TEST_F(BmpReader, ZeroHeightAllocatesNothingAndShowsNothing) {
    BmpHeader header;
    header.height = 0;
    disk.add("a.bmp", MakeBmp(header, {}));
    Loaded loaded;
    Load("a.bmp", loaded);
    EXPECT_EQ(loaded.pixels, nullptr);
    // The size is still written, which tells an empty picture apart from a refused file, where it
    // stays Untouched.
    EXPECT_EQ(loaded.width, 4);
    EXPECT_EQ(loaded.height, 0);
    EXPECT_TRUE(disk.allocations.empty());
    EXPECT_TRUE(disk.messages.empty());
}

// Width and height are written before the pixel block is allocated, the
// block only once it is: a caller may watch them in that order.
Loaded* watched;
// Filled by Watch and read after the load. They live outside the test because onAllocate is a
// plain function pointer and cannot capture anything.
int32_t widthAtAllocation, heightAtAllocation;
uint8_t* pixelsAtAllocation;
// Runs inside the fake's Allocate, before the request is met. Each call overwrites the last, so
// the values are clear only for a load with one allocation, as an 8 x 3 picture without a colour
// table gives. The watched pointer must be set before the load starts.
void Watch(size_t) {
    widthAtAllocation = watched->width;
    heightAtAllocation = watched->height;
    pixelsAtAllocation = watched->pixels;
}

TEST_F(BmpReader, WidthAndHeightAreWrittenBeforeThePixelBlock) {
    BmpHeader header;
    header.width = 8;
    header.height = 3;
    // 8 pixels of 3 bytes are 24 per row, already a multiple of 4, times 3 rows.
    disk.add("a.bmp", MakeBmp(header, PatternBytes(72)));
    Loaded loaded;
    watched = &loaded;
    disk.onAllocate = Watch;
    Load("a.bmp", loaded);
    EXPECT_EQ(widthAtAllocation, 8);
    EXPECT_EQ(heightAtAllocation, 3);
    // Still null at the moment of the request: the caller's pointer is set only afterwards.
    EXPECT_EQ(pixelsAtAllocation, nullptr);
    EXPECT_NE(loaded.pixels, nullptr);
}

// Any width: rows padded to 4 bytes as the file stores them and as GL's
// unpack alignment of 4 reads them, swapped row by row. (A height of 4,
// which the mipmap builder does not scale, so that widths 1 and 2 are
// handed out as they are: see the next test.)
TEST_F(BmpReader, RowsOfAnyWidthKeepTheirPaddingAndAreSwappedWithinIt) {
    // Widths 1, 2, 3, 5, 6, 7 and 127 need 1, 2, 3, 1, 2, 3 and 3 bytes of padding, so each
    // possible nonzero padding occurs.
    for (int32_t width : {1, 2, 3, 5, 6, 7, 127}) {
        SCOPED_TRACE(width);
        FakeDisk fresh;
        const int32_t height = 4;
        // For width 5 this is 15 bytes rounded up to 16, times 4 rows: 64.
        const size_t padded = PaddedRow(static_cast<size_t>(width) * 3) * height;
        std::vector<uint8_t> data = PatternBytes(padded, static_cast<unsigned>(width));
        BmpHeader header;
        header.width = width;
        header.height = height;
        fresh.add("a.bmp", MakeBmp(header, data));
        Loaded loaded;
        Load("a.bmp", loaded);
        ASSERT_NE(loaded.pixels, nullptr);
        // The block keeps the padding and no second one is requested, so no row was widened or
        // repacked.
        EXPECT_EQ(fresh.allocations, (std::vector<size_t>{padded}));
        EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height),
                  ExpectedRows(data, width, height, 3));
        EXPECT_TRUE(fresh.messages.empty());
    }
}

// 1 or 2 pixels wide with a height the mipmap builder scales (not a power
// of two): the rows widened to 4 pixels, each pixel repeated, since that
// builder's scaler slides the colours of rows of 3 or 6 bytes.
TEST_F(BmpReader, ThinPicturesWhoseHeightIsScaledAreWidenedToFourPixels) {
    struct Case {
        int32_t width, height;
        bool widened;
    };
    // Height 8 and height 1 are powers of two, so those thin pictures stay as they are; 3 x 3 has
    // an odd height but is wide enough. The case of height -5 joins widening with the flip of a
    // top-down file.
    for (Case c : {Case{1, 3, true}, Case{2, 3, true}, Case{1, 600, true}, Case{2, -5, true},
                   Case{1, 8, false}, Case{2, 1, false}, Case{3, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        FakeDisk fresh;
        const int32_t rows = c.height < 0 ? -c.height : c.height;
        // A row takes 4 bytes at width 1, 8 at width 2 and 12 at width 3.
        const size_t padded = PaddedRow(static_cast<size_t>(c.width) * 3) * rows;
        std::vector<uint8_t> data = PatternBytes(padded, static_cast<unsigned>(rows));
        BmpHeader header;
        header.width = c.width;
        header.height = c.height;
        fresh.add("a.bmp", MakeBmp(header, data));
        Loaded loaded;
        Load("a.bmp", loaded);
        ASSERT_NE(loaded.pixels, nullptr);
        std::vector<std::vector<uint8_t>> expected = ExpectedRows(data, c.width, c.height, 3);
        if (c.widened) {
            // Each pixel 4 / width times, in order.
            for (std::vector<uint8_t>& row : expected) {
                std::vector<uint8_t> wide;
                // The product is formed before the division: at width 2, x = 0, 1, 2, 3 picks
                // pixels 0, 0, 1, 1; at width 1 it picks 0 each time. Dividing first would always
                // pick pixel 0.
                for (int32_t x = 0; x < 4; ++x)
                    for (int ch = 0; ch < 3; ++ch)
                        wide.push_back(row[static_cast<size_t>(3 * (x * c.width / 4) + ch)]);
                row = wide;
            }
            // The file's rows are read into the first block; the second holds 4 pixels of 3 bytes
            // per row, which need no padding.
            EXPECT_EQ(fresh.allocations, (std::vector<size_t>{padded, size_t{12} * rows}));
            // The narrow block goes back once the wide one has replaced it; the wide one belongs
            // to the caller.
            EXPECT_EQ(fresh.releases, 1);
        } else {
            EXPECT_EQ(fresh.allocations, (std::vector<size_t>{padded}));
        }
        // The caller sees the widened size, not the one in the file, and must use it to step
        // through the rows.
        EXPECT_EQ(loaded.width, c.widened ? 4 : c.width);
        EXPECT_EQ(loaded.height, rows);
        EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height), expected);
        EXPECT_TRUE(fresh.messages.empty());
    }
}

TEST_F(BmpReader, StatedImageSizeBelowThePaddedRowsIsRaisedToThem) {
    // 5 pixels of 3 bytes: 15, padded 16 per row; 32 bytes for two rows.
    for (uint32_t stated : {0u, 1u, 30u, 31u}) {
        SCOPED_TRACE(stated);
        FakeDisk fresh;
        std::vector<uint8_t> data = PatternBytes(32);
        BmpHeader header;
        header.width = 5;
        header.sizeImage = stated;
        fresh.add("a.bmp", MakeBmp(header, data));
        Loaded loaded;
        Load("a.bmp", loaded);
        ASSERT_NE(loaded.pixels, nullptr);
        // The last read is the pixel data, and it asks for the raised size.
        EXPECT_EQ(fresh.reads.back(), 32u);
        EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height),
                  ExpectedRows(data, 5, 2, 3));
    }
}

// bfOffBits later than the colour table: the bytes between are read and
// dropped (longer headers, real 4-byte colour tables, gaps).
TEST_F(BmpReader, PixelsStartAtTheLaterOfTableEndAndOffBits) {
    struct Case {
        const char* what;
        uint32_t infoSize, clrUsed, offBits;
    };
    // With 2 colours of 4 bytes the reader takes 2 bytes as the table and must drop the other 6 to
    // reach offset 62. In the last case offset 56 lies inside a table that ends at 60, so 60 is
    // where the pixels start.
    const Case cases[] = {
        {"108-byte header", 108, 0, 14 + 108},   {"124-byte header", 124, 0, 14 + 124},
        {"2 colours of 4 bytes", 40, 2, 54 + 8}, {"gap past 4096 bytes", 40, 0, 54 + 5000},
        {"offBits inside the table", 40, 6, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDisk fresh;
        const uint32_t start = std::max<uint32_t>(54 + c.clrUsed, c.offBits);
        // Filler for everything between offset 54 and the pixels; starting too early would bring
        // 0xCC into the rows.
        std::vector<uint8_t> body(start - 54, 0xCC);
        // Rows of 18 bytes padded to 20. A longer header's own fields sit in
        // what the reader drops.
        std::vector<uint8_t> data = PatternBytes(20 * 2);
        body.insert(body.end(), data.begin(), data.end());
        BmpHeader header;
        header.width = 6;
        header.infoSize = c.infoSize;
        header.clrUsed = c.clrUsed;
        header.offBits = c.offBits;
        fresh.add("a.bmp", MakeBmp(header, body));
        Loaded loaded;
        Load("a.bmp", loaded);
        ASSERT_NE(loaded.pixels, nullptr);
        EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height),
                  ExpectedRows(data, 6, 2, 3));
        EXPECT_EQ(fresh.reads.back(), 40u);
        EXPECT_TRUE(fresh.messages.empty());
        // The pixel block of 40 bytes is the largest request, so even the gap of 5000 bytes is
        // dropped without a block of its own size.
        EXPECT_LE(fresh.largestAllocation(), 40u);
    }
}

TEST_F(BmpReader, FileEndingBeforeOffBitsIsShortPixelData) {
    BmpHeader header;
    // Nearly 4 GiB to skip in a file of 154 bytes. The skip has to end when the file does, and the
    // loss is reported as missing pixel data, not as a refused format.
    header.offBits = 0xFFFFFFF0u;
    disk.add("a.bmp", MakeBmp(header, PatternBytes(100)));
    Loaded loaded;
    Load("a.bmp", loaded);
    ASSERT_NE(loaded.pixels, nullptr);
    ASSERT_EQ(disk.messages.size(), 1u);
    EXPECT_EQ(disk.messages[0].text, "Error reading bitmap data");
    // All zeros: the 100 bytes that are in the file lie before offBits and must not turn up as
    // pixels.
    EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height),
              ExpectedRows(std::vector<uint8_t>(24, 0), 4, 2, 3));
}

TEST_F(BmpReader, TopDownFileIsFlippedAndGetsAPositiveHeight) {
    // Odd and even row counts: at -3 the outer rows change places and the middle one stays, at -1
    // there is nothing to exchange.
    for (int32_t height : {-1, -2, -3, -4}) {
        SCOPED_TRACE(height);
        FakeDisk fresh;
        std::vector<uint8_t> data = PatternBytes(PaddedRow(15) * static_cast<size_t>(-height));
        BmpHeader header;
        header.width = 5;
        header.height = height;
        fresh.add("a.bmp", MakeBmp(header, data));
        Loaded loaded;
        Load("a.bmp", loaded);
        ASSERT_NE(loaded.pixels, nullptr);
        // The sign has done its work once the rows are flipped, so the caller gets the plain row
        // count.
        EXPECT_EQ(loaded.height, -height);
        EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height),
                  ExpectedRows(data, 5, height, 3));
    }
}

// Three little-endian words in the order red, green, blue, as they stand from offset 54 on when
// compression is 3.
std::vector<uint8_t> Masks(uint32_t red, uint32_t green, uint32_t blue) {
    std::vector<uint8_t> bytes(12);
    PutLittle(bytes, 0, red, 4);
    PutLittle(bytes, 4, green, 4);
    PutLittle(bytes, 8, blue, 4);
    return bytes;
}

TEST_F(BmpReader, ThirtyTwoBitFilesBecomeRedGreenBlue) {
    struct Case {
        const char* what;
        uint32_t compression, infoSize;
        std::vector<uint8_t> masks; // what follows the 40-byte header
        Channels channels;
        int32_t height;
    };
    // The channels are the byte positions the masks select: 0xFF is byte 0, 0xFF00 byte 1,
    // 0xFF0000 byte 2 and 0xFF000000 byte 3. Masks of 0xFF00, 0xFF000000 and 0xFF thus give {1, 3,
    // 0}.
    const Case cases[] = {
        {"BI_RGB: blue, green, red, unused", 0, 40, {}, {2, 1, 0}, 2},
        {"BI_RGB top-down", 0, 40, {}, {2, 1, 0}, -3},
        {"masks behind a 40-byte header", 3, 40, Masks(0xFF0000, 0xFF00, 0xFF), {2, 1, 0}, 2},
        {"masks in reverse order", 3, 40, Masks(0xFF, 0xFF00, 0xFF0000), {0, 1, 2}, 2},
        {"red in the top byte", 3, 40, Masks(0xFF000000, 0xFF0000, 0xFF00), {3, 2, 1}, 2},
        {"masks inside a 124-byte header", 3, 124, Masks(0xFF00, 0xFF000000, 0xFF), {1, 3, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDisk fresh;
        const int32_t width = 5;
        const size_t rows = static_cast<size_t>(c.height < 0 ? -c.height : c.height);
        std::vector<uint8_t> body = c.masks;
        // A 40-byte header is followed by the masks alone, if there are any. A 124-byte one has 84
        // more bytes, of which the masks are the first 12 and the rest zero; either way the masks
        // start at offset 54.
        body.resize(c.infoSize - 40 + (c.infoSize == 40 ? c.masks.size() : 0), 0);
        // Rows of 4-byte pixels are already multiples of 4 and carry no padding.
        std::vector<uint8_t> data = PatternBytes(4 * width * rows, 5);
        body.insert(body.end(), data.begin(), data.end());
        BmpHeader header;
        header.width = width;
        header.height = c.height;
        header.bitCount = 32;
        header.compression = c.compression;
        header.infoSize = c.infoSize;
        // The pixels follow whatever was put before them: offset 54 without masks, 66 behind
        // masks, 138 behind the 124-byte header.
        header.offBits = static_cast<uint32_t>(54 + body.size() - data.size());
        fresh.add("a.bmp", MakeBmp(header, body));
        Loaded loaded;
        Load("a.bmp", loaded);
        ASSERT_NE(loaded.pixels, nullptr);
        EXPECT_EQ(loaded.width, width);
        EXPECT_EQ(loaded.height, static_cast<int32_t>(rows));
        // The file's rows have 20 bytes, the handed-out ones 15 padded to 16, so the conversion
        // also moves each row after the first.
        EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height),
                  ExpectedRows(data, width, c.height, 4, c.channels));
        EXPECT_TRUE(fresh.messages.empty());
    }
}

// Masks of 8 bits need not sit on byte boundaries: each channel is taken
// from the pixel read as a little-endian word.
TEST_F(BmpReader, EightBitMasksAtAnyShiftAreTakenFromTheWord) {
    FakeDisk fresh;
    // Red is the top byte, green bits 4 to 11, across two bytes, and blue bits 16 to 23.
    std::vector<uint8_t> body = Masks(0xFF000000, 0x00000FF0, 0x00FF0000);
    const uint32_t words[] = {0xAB12345Cu, 0x01F0E0D7u};
    for (uint32_t word : words) {
        // Lowest byte first, so that reading the pixel as a little-endian word gives the value
        // back.
        for (int byte = 0; byte < 4; ++byte)
            body.push_back(static_cast<uint8_t>(word >> (8 * byte)));
    }
    BmpHeader header;
    header.width = 2;
    header.height = 1;
    header.bitCount = 32;
    header.compression = 3;
    header.offBits = 54 + 12;
    fresh.add("a.bmp", MakeBmp(header, body));
    Loaded loaded;
    Load("a.bmp", loaded);
    ASSERT_NE(loaded.pixels, nullptr);
    // From 0xAB12345C: red 0xAB, green 0x45 (the word shifted right by 4, low byte), blue 0x12.
    // From 0x01F0E0D7: 0x01, 0x0D, 0xF0.
    const uint8_t expected[] = {0xAB, 0x45, 0x12, 0x01, 0x0D, 0xF0};
    EXPECT_EQ(std::vector<uint8_t>(loaded.pixels, loaded.pixels + 6),
              std::vector<uint8_t>(expected, expected + 6));
    EXPECT_TRUE(fresh.messages.empty());
}

// Everything the reader does not convert: one box, nothing handed out,
// nothing written, and no block of any size asked for.
TEST_F(BmpReader, EveryOtherFileIsRejectedBeforeAnyAllocation) {
    struct Case {
        const char* what;
        BmpHeader header;
        std::vector<uint8_t> body;
    };
    auto with = [](auto change) {
        BmpHeader header;
        change(header);
        return header;
    };
    const std::vector<uint8_t> some = PatternBytes(64);
    // Several sizes are chosen to overflow narrow arithmetic: width 0x7FFFFFFF at 3 bytes a pixel
    // passes 32 bits, and the picture of 0x7FFFFFFF each way at 4 bytes passes a signed 64-bit
    // product. INT32_MIN has no positive counterpart to use as a row count. In the case without
    // masks, offBits becomes 54, which leaves no room for them between headers and pixels.
    const Case cases[] = {
        {"8 bits", with([](BmpHeader& h) { h.bitCount = 8; }), some},
        {"16 bits", with([](BmpHeader& h) { h.bitCount = 16; }), some},
        {"1 bit", with([](BmpHeader& h) { h.bitCount = 1; }), some},
        {"64 bits", with([](BmpHeader& h) { h.bitCount = 64; }), some},
        {"no bits", with([](BmpHeader& h) { h.bitCount = 0; }), some},
        {"RLE8", with([](BmpHeader& h) { h.compression = 1; }), some},
        {"24-bit RLE", with([](BmpHeader& h) { h.compression = 4; }), some},
        {"24-bit bitfields", with([](BmpHeader& h) { h.compression = 3; }), some},
        {"32-bit alpha bitfields", with([](BmpHeader& h) { h.bitCount = 32, h.compression = 6; }),
         some},
        {"zero width", with([](BmpHeader& h) { h.width = 0; }), some},
        {"negative width", with([](BmpHeader& h) { h.width = -4; }), some},
        {"OS/2 header", with([](BmpHeader& h) { h.infoSize = 12; }), some},
        {"no header size", with([](BmpHeader& h) { h.infoSize = 0; }), some},
        {"just over 256 MiB", with([](BmpHeader& h) { h.width = 8192, h.height = 10923; }), some},
        {"huge picture", with([](BmpHeader& h) { h.width = 3000000, h.height = 2000000; }), some},
        {"widest width", with([](BmpHeader& h) { h.width = 0x7FFFFFFF, h.height = 1; }), some},
        {"most negative height", with([](BmpHeader& h) { h.height = INT32_MIN; }), some},
        {"huge stated size", with([](BmpHeader& h) { h.sizeImage = 0xFFFFFFFFu; }), some},
        {"huge colour table", with([](BmpHeader& h) { h.clrUsed = 0xF0000000u; }), some},
        {"32-bit, 4 bytes each way",
         with([](BmpHeader& h) { h.bitCount = 32, h.width = 0x7FFFFFFF, h.height = -0x7FFFFFFF; }),
         some},
        {"bitfields not byte-aligned",
         with([](BmpHeader& h) { h.bitCount = 32, h.compression = 3, h.offBits = 66; }),
         Masks(0x3FF00000, 0xFFC00, 0x3FF)},
        {"bitfields sharing a byte",
         with([](BmpHeader& h) { h.bitCount = 32, h.compression = 3, h.offBits = 66; }),
         Masks(0xFF, 0xFF, 0xFF0000)},
        {"bitfields missing", with([](BmpHeader& h) { h.bitCount = 32, h.compression = 3; }), some},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDisk fresh;
        fresh.add("a.bmp", MakeBmp(c.header, c.body));
        Loaded loaded;
        Load("a.bmp", loaded);
        EXPECT_EQ(loaded.pixels, nullptr);
        // Untouched sizes mean the verdict falls before anything is written to the caller.
        EXPECT_EQ(loaded.width, Untouched);
        EXPECT_EQ(loaded.height, Untouched);
        ASSERT_EQ(fresh.messages.size(), 1u);
        EXPECT_EQ(fresh.messages[0].text, "Unsupported bitmap format");
        EXPECT_EQ(fresh.messages[0].caption, "BMP Unit");
        EXPECT_EQ(fresh.messages[0].type, MessageOk);
        // The sizes in these headers must not reach the allocator, where a huge one would end the
        // program instead of showing this box.
        EXPECT_TRUE(fresh.allocations.empty());
        EXPECT_EQ(fresh.closes, 1);
    }
}

TEST_F(BmpReader, FilesShorterThanTheirHeadersAreRejected) {
    // The uncut file is an acceptable one, so only its length can be the reason for the refusal.
    std::vector<uint8_t> whole = MakeBmp(BmpHeader{}, PatternBytes(24));
    // Empty, inside the file header, exactly at its end, inside the information header, and one
    // byte short of the 54 that both need.
    for (size_t length : {size_t{0}, size_t{2}, size_t{14}, size_t{30}, size_t{53}}) {
        SCOPED_TRACE(length);
        FakeDisk fresh;
        fresh.add("a.bmp", std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        Loaded loaded;
        Load("a.bmp", loaded);
        EXPECT_EQ(loaded.pixels, nullptr);
        ASSERT_EQ(fresh.messages.size(), 1u);
        EXPECT_EQ(fresh.messages[0].text, "Unsupported bitmap format");
        EXPECT_TRUE(fresh.allocations.empty());
    }
}

// The picture on a real disk, through the platform's own file services.
TEST(BmpReaderOnDisk, ReadsARealFile) {
    std::vector<uint8_t> data = PatternBytes(PaddedRow(9) * 4);
    BmpHeader header;
    header.width = 3;
    header.height = -4;
    const std::vector<uint8_t> bytes = MakeBmp(header, data);
    const std::string name = testing::TempDir() + "quorrelin_reader_test.bmp";
    // Binary mode, because text mode on Windows would expand each byte of value 10 into two.
    std::FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    // Closed before the load so that the buffered bytes are in the file when the reader opens it.
    std::fclose(file);

    Loaded loaded;
    Load(name.c_str(), loaded);
    // Removed before the first check, since a failed ASSERT returns at once and would leave the
    // file behind.
    std::remove(name.c_str());
    ASSERT_NE(loaded.pixels, nullptr);
    EXPECT_EQ(loaded.width, 3);
    EXPECT_EQ(loaded.height, 4);
    EXPECT_EQ(HandedOutRows(loaded.pixels, loaded.width, loaded.height),
              ExpectedRows(data, 3, -4, 3));
}

// Meets small requests and fails from 100 bytes on, so the pixel block of 64 x 64 x 3 = 12288
// bytes is what cannot be had.
void* FailPixelBlock(size_t size) {
    return size < 100 ? DefaultPlatform().allocate(size) : nullptr;
}
// A death test matches its pattern against stderr, so the box is printed there, caption and text
// joined by a colon. The flush gets the text out before the process ends.
void PrintFatalBox(const char* text, const char* caption, unsigned) {
    std::fprintf(stderr, "%s:%s", caption, text);
    std::fflush(stderr);
}

// The statement runs in a child process, which has to end with code 4. FailPixelBlock is installed
// after the FakeDisk, whose constructor would otherwise overwrite it. The pattern need only match
// part of the output, so what follows "at " is left open.
TEST(BmpReaderDeathTest, UnmetAllocationEndsInReport203) {
    EXPECT_EXIT(
        {
            FakeDisk disk;
            BmpHeader header;
            header.width = 64;
            header.height = 64;
            disk.add("a.bmp", MakeBmp(header, PatternBytes(64 * 64 * 3)));
            platform.allocate = FailPixelBlock;
            platform.showFatalMessage = PrintFatalBox;
            Loaded loaded;
            Load("a.bmp", loaded);
        },
        testing::ExitedWithCode(4), "Error!:\r\nRunError #203 at ");
}

} // namespace
