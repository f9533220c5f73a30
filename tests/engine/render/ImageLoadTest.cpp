/*
 * Checks that Image refuses a picture by the size its header claims, and that pictures within the
 * limit still load. Most bad inputs are short byte arrays or real PNGs with a rewritten header, so
 * no huge picture is ever built. Each goes through both loadBytes and loadFile, which must give
 * the same reason. The side limit is shared by all images, so the test that lowers it also
 * restores it.
 */
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using engine::Image;

namespace {

// Computes the CRC-32 that PNG uses, one bit at a time from the lowest. The term 0u - (crc & 1u)
// is all ones when the low bit is set and zero otherwise, so the polynomial is applied only when
// needed.
uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes the highest byte first, as PNG does: 30000 is 0x7530 and becomes 00 00 75 30. The vector
// must already reach at + 4.
void putBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A real small PNG whose header claims another size, with a valid header checksum, so the
// decoder would believe it.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = Image(2, 2).encodePng();
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    // The checksum covers the chunk type at byte 12 and the 13 header bytes after it, 17 in all.
    // It must be computed after both sizes are written.
    putBigEndian(png, 29, crc32(png.data() + 12, 17));
    return png;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ImageLoadTest, PicturesTooLargeOrUnknownAreRefusedBeforeDecoding) {
    // A JPEG whose first segment is metadata and whose frame header says 9000 x 9000.
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J',  'F',  0xFF,
                                 0xC0, 0x00, 0x11, 0x08, 0x23, 0x28, 0x23, 0x28, 0x03};
    std::vector<uint8_t> gif = bytesOf("GIF89a");
    // Width and height follow the signature as 16-bit numbers, low byte first: 65535 and 1.
    gif.insert(gif.end(), {0xFF, 0xFF, 0x01, 0x00});
    std::vector<uint8_t> bmp(26, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The width is a 32-bit number, low byte first, so bytes 18 and 20 give 1 + 65536. A reader
    // taking only 16 bits would see a width of 1 and let it pass.
    bmp[18] = 0x01;
    bmp[20] = 0x01;  // 65537 wide
    bmp[22] = 0x01;
    std::vector<uint8_t> cut = pngClaiming(2, 2);
    // 20 bytes end right after the width, so the height is missing.
    cut.resize(20);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"PNG 30000 x 30000", pngClaiming(30000, 30000), "30000 x 30000 is outside"},
        {"PNG one too wide", pngClaiming(Image::DEFAULT_MAX_SIDE + 1, 1), "8193 x 1 is outside"},
        {"PNG one too high", pngClaiming(1, Image::DEFAULT_MAX_SIDE + 1), "1 x 8193 is outside"},
        {"PNG 2^32-1 wide", pngClaiming(0xFFFFFFFFu, 1), "is outside"},
        {"PNG 0 wide", pngClaiming(0, 5), "0 x 5 is outside"},
        {"JPEG 9000 x 9000", jpeg, "9000 x 9000 is outside"},
        {"GIF 65535 wide", gif, "65535 x 1 is outside"},
        {"BMP 65537 wide", bmp, "65537 x 1 is outside"},
        {"PNG cut in its header", cut, "header is cut short"},
        {"text", bytesOf("<html>not a picture</html>"), "not a PNG"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        std::string why;
        EXPECT_FALSE(image.loadBytes(c.bytes.data(), c.bytes.size(), &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_TRUE(image.empty());
        // The name has no extension, so the format must be recognised from the bytes.
        folder.write("picture", std::string(c.bytes.begin(), c.bytes.end()));
        // Cleared so that the message from loadBytes cannot satisfy the check on loadFile.
        why.clear();
        EXPECT_FALSE(image.loadFile(folder.file("picture"), &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // A real picture within the limit loads, from memory and from a file.
    Image source(3, 2);
    // Marks the last pixel of the 3 x 2 picture, which would land elsewhere if rows and columns
    // were swapped.
    source.at(2, 1)[0] = 200;
    const std::vector<uint8_t> png = source.encodePng();
    Image image;
    ASSERT_TRUE(image.loadBytes(png.data(), png.size()));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.at(2, 1)[0], 200);
    folder.write("good.png", std::string(png.begin(), png.end()));
    ASSERT_TRUE(image.loadFile(folder.file("good.png")));
    EXPECT_EQ(image.height, 2);
}

TEST(ImageLoadTest, TheLimitFollowsTheRenderer) {
    Image::setMaxSide(2);
    const std::vector<uint8_t> png = Image(3, 2).encodePng();
    Image image;
    std::string why;
    EXPECT_FALSE(image.loadBytes(png.data(), png.size(), &why));
    EXPECT_NE(why.find("2 on a side"), std::string::npos) << why;
    // The limit is static and would otherwise carry over into later tests. The same bytes must
    // load once it is back.
    Image::setMaxSide(0);  // back to the default
    EXPECT_EQ(Image::getMaxSide(), Image::DEFAULT_MAX_SIDE);
    EXPECT_TRUE(image.loadBytes(png.data(), png.size()));
}

}  // namespace
