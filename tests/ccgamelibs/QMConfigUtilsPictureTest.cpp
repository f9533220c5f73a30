/*
 * Feeds hostile and borderline input to the QMConfigUtils checks that stand between a download and
 * the disk. One test builds picture bytes, bends their headers, lengths or contents, and compares
 * the verdict of checkPictureBytes and its reason text with a table. The other does the same for
 * file names, then looks at how the path and download queries built on URLs treat a name that is
 * refused.
 */
#include "ccgamelibs/QMConfigUtils.h"
#include "tests/support/ConfigTestServer.h"
#include "tests/support/TempFolder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// JPEG bytes of a plain picture, through SDL_image's encoder.
std::string jpegBytes(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 30, 120, 200, 255));
    TempFolder folder;
    std::string path = folder.file("p.jpg");
    int saved = IMG_SaveJPG(surface, path.c_str(), 90);
    SDL_FreeSurface(surface);
    return saved == 0 ? folder.read("p.jpg") : std::string();
}

// A PNG whose header claims another size than its pixels.
std::string withPngSize(std::string png, uint32_t width, uint32_t height) {
    // PNG keeps width at byte 16 and height at byte 20, most significant byte first: 2049 becomes
    // 00 00 08 01. The pixels and the header's checksum stay as they were.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xff);
        png[20 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xff);
    }
    return png;
}

TEST(QMConfigUtilsPictures, OnlyRealPicturesWithinTheLimitsAreKept) {
    std::string jpeg = jpegBytes(64, 48);
    ASSERT_FALSE(jpeg.empty());
    std::string png = pngBytes(64, 48);
    // A JPEG frame header (SOF0) claiming 4096 x 48, placed before the real one.
    std::string bigJpeg = jpeg.substr(0, 2) + std::string("\xff\xc0\x00\x11\x08\x00\x30\x10\x00\x03", 10) +
                          std::string(9, '\0') + jpeg.substr(2);
    struct Case {
        const char* name;
        std::string bytes;
        bool kept;
        const char* why;
    };
    // The sides 2048 and 2049 pin the limit as inclusive. The last row begins with a good PNG and
    // pads it past the byte limit, so its length alone must get it refused.
    const std::vector<Case> cases = {
        {"png", png, true, ""},
        {"jpeg", jpeg, true, ""},
        {"largest side", pngBytes(2048, 4), true, ""},
        {"empty", "", false, "empty"},
        {"html", "<html><body>portal</body></html>", false, "neither"},
        {"gif", "GIF89a\x01\x00\x01\x00", false, "neither"},
        {"png signature only", png.substr(0, 8), false, "neither"},
        {"truncated png", png.substr(0, png.size() / 2), false, "decode"},
        {"truncated jpeg", jpeg.substr(0, 40), false, ""},
        {"png wider than 2048", pngBytes(2049, 4), false, "2049 x 4"},
        {"png header claiming 100000 square", withPngSize(png, 100000, 100000), false, "100000 x 100000"},
        {"png header lying about its size", withPngSize(png, 32, 48), false, ""},
        {"jpeg header claiming 4096 wide", bigJpeg, false, "4096 x 48"},
        {"zero width", withPngSize(png, 0, 48), false, "0 x 48"},
        {"over 2 MiB", png + std::string(QMConfigUtils::MAX_PICTURE_BYTES, '\0'), false, "larger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(QMConfigUtils::checkPictureBytes(c.bytes.data(), c.bytes.size(), &why), c.kept) << why;
        if (!c.kept) {
            EXPECT_FALSE(why.empty());
            // An empty c.why is found in whatever text comes back, so those rows only demand that
            // some reason was given.
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

TEST(QMConfigUtilsPictures, FileNamesFromTheNetworkMustBeSafe) {
    const std::vector<std::pair<std::string, bool>> names = {
        {"ad1.png", true},
        {"ad 1 (2).PNG", true},
        {"a.png?v=2", true},
        {std::string(200, 'n'), true},
        {"", false},
        {".", false},
        {"..", false},
        {".hidden.png", false},
        {"a\\b.png", false},
        {"a/b.png", false},
        {std::string("a\0b.png", 7), false},
        {"a\nb.png", false},
        {"a\x7f.png", false},
        {std::string(201, 'n'), false},
    };
    for (const auto& [name, safe] : names) {
        // Names with a NUL or a newline would garble the failure message, hence printableText.
        EXPECT_EQ(QMConfigUtils::isSafeFileName(name), safe) << QMConfigUtils::printableText(name);
    }
    // What follows the last slash is the file name, here ".." and then nothing. Both are refused,
    // and the path comes back empty.
    EXPECT_EQ(QMConfigUtils::getAdImagePath("http://h/imgs/.."), "");
    EXPECT_EQ(QMConfigUtils::getAdImagePath("http://h/imgs/"), "");
    EXPECT_FALSE(QMConfigUtils::isImgDownloaded("http://h/imgs/.."));
    // An empty URL counts as downloaded, unlike a URL whose file name is refused.
    EXPECT_TRUE(QMConfigUtils::isImgDownloaded(""));
    // The length 7 is needed because the NUL would otherwise end the string after "a". Control
    // bytes turn into \x and two hex digits, and the quote gains a backslash.
    EXPECT_EQ(QMConfigUtils::printableText(std::string("a\0\x1b[2J\"", 7)), "a\\x00\\x1b[2J\\\"");
}

}  // namespace
