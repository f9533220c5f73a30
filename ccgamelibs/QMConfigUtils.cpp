/*
 * Turns text and bytes from the remote configuration into what the game can use: version order,
 * key names, cache paths, checked pictures and sprites. A picture url becomes a path by way of
 * parseFileNameFromUrl, isSafeFileName and getAdImageFolder, and a name that fails the check gives
 * an empty path. decodeAdPicture stands behind both checkPictureBytes and createAdSprite, so a
 * file read back from disk meets the same limits as bytes checked before they are kept. No state
 * is held here; the engine's texture cache, keyed by path, spares a second decode.
 */
#include "ccgamelibs/QMConfigUtils.h"

#include "ccgamelibs/QMTools.h"
#include "engine/app/Application.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Most significant byte first: 0x01 0x00 gives 256. The caller must already know that the bytes
// are there, and more than four would push the first ones out of the result.
uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Width and height from the header alone, so a picture that claims to be huge is refused
// before anything is decoded.
bool pngSize(const unsigned char* p, size_t size, uint32_t& w, uint32_t& h) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test must come first: 24 bytes cover the signature, the first chunk's length and
    // type, and the two sizes at offsets 16 and 20.
    if (size < 24 || std::memcmp(p, signature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
    w = bigEndian(p + 16, 4);
    h = bigEndian(p + 20, 4);
    return true;
}

// Walks the marker segments until a frame header gives the size. Fails when the data ends, the
// scan begins, or a byte other than 0xff stands where a marker should start.
bool jpegSize(const unsigned char* p, size_t size, uint32_t& w, uint32_t& h) {
    if (size < 4 || p[0] != 0xff || p[1] != 0xd8 || p[2] != 0xff) return false;
    size_t i = 2;
    while (i + 4 <= size) {
        if (p[i] != 0xff) return false;
        unsigned char marker = p[i + 1];
        if (marker == 0xff) {  // fill byte
            ++i;
            continue;
        }
        // These markers stand alone with no length field; reading one would take the following
        // bytes for a length and lose the place.
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            i += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return false;  // no frame header before the data
        // The length counts its own two bytes but not the marker, so less than 2 is malformed. A
        // segment at i = 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
        size_t length = bigEndian(p + i + 2, 2);
        if (length < 2) return false;
        // 0xc4, 0xc8 and 0xcc fall inside the range but are not frame headers: Huffman tables, a
        // reserved code and arithmetic coding conditions.
        bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // The height comes before the width, and the last byte read is i + 8.
            if (i + 9 > size) return false;
            h = bigEndian(p + i + 5, 2);
            w = bigEndian(p + i + 7, 2);
            return true;
        }
        i += 2 + length;
    }
    return false;
}

}  // namespace

// Parts are compared as numbers, not text: "1.2.10" against "1.2.9" gives 1. When the shared parts
// are equal, the longer version is newer, so "1.2" against "1.2.0" gives -1.
int QMConfigUtils::compareVersions(std::string a, std::string b) {
    if (a.empty()) return 1;
    if (b.empty()) return -1;
    std::vector<std::string> pa = qmSplit(a, ".");
    std::vector<std::string> pb = qmSplit(b, ".");
    size_t common = std::min(pa.size(), pb.size());
    for (size_t i = 0; i < common; ++i) {
        // A pair with a non-numeric part decides nothing; the later parts still can.
        if (!qmIsAllNum(pa[i]) || !qmIsAllNum(pb[i])) continue;
        int x = std::atoi(pa[i].c_str());
        int y = std::atoi(pb[i].c_str());
        // Wide subtraction: two large parts must not overflow; the difference is kept when it fits.
        if (x != y)
            return static_cast<int>(
                std::clamp<long long>(static_cast<long long>(x) - y, -2147483647LL - 1, 2147483647LL));
    }
    if (pa.size() < pb.size()) return -1;
    if (pa.size() > pb.size()) return 1;
    return 0;
}

bool QMConfigUtils::isImgDownloaded(std::string url) {
    if (url.empty()) return true;
    std::string path = getAdImagePath(url);
    return !path.empty() && engine::FileUtils::getInstance()->isFileExist(path);
}

bool QMConfigUtils::isSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > MAX_FILE_NAME_BYTES || name[0] == '.') return false;
    for (char ch : name) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test for control
        // characters, which would refuse UTF-8 names.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    }
    return true;
}

std::string QMConfigUtils::getAdImageFolder() {
    return engine::FileUtils::getInstance()->getWritablePath() + AD_IMAGE_FOLDER + "/";
}

std::string QMConfigUtils::getAdImagePath(const std::string& url) {
    std::string name = parseFileNameFromUrl(url);
    if (!isSafeFileName(name)) return {};
    return getAdImageFolder() + name;
}

namespace {

// The checks of checkPictureBytes, keeping the decoded picture.
bool decodeAdPicture(const char* data, size_t size, engine::Image& image, std::string* why) {
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    constexpr int side = QMConfigUtils::MAX_PICTURE_SIDE;
    if (size == 0) return refuse("the body is empty");
    if (size > QMConfigUtils::MAX_PICTURE_BYTES)
        return refuse("larger than " + std::to_string(QMConfigUtils::MAX_PICTURE_BYTES) + " bytes");
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    uint32_t w = 0;
    uint32_t h = 0;
    if (!pngSize(bytes, size, w, h) && !jpegSize(bytes, size, w, h)) return refuse("neither a PNG nor a JPEG picture");
    // Compared as unsigned: a header claiming 0x80000000 would turn negative as an int and pass
    // the upper limit.
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(side) || h > static_cast<uint32_t>(side))
        return refuse("a picture of " + std::to_string(w) + " x " + std::to_string(h) + " (at most " +
                      std::to_string(side) + " on each side)");
    if (!image.loadBytes(bytes, size)) return refuse("the picture does not decode");
    // The side limit was tested on the header's numbers, so it holds for the decoded picture only
    // if both agree.
    if (image.width != static_cast<int>(w) || image.height != static_cast<int>(h))
        return refuse("the picture's size differs from its header");
    return true;
}

}  // namespace

bool QMConfigUtils::checkPictureBytes(const char* data, size_t size, std::string* why) {
    engine::Image image;
    return decodeAdPicture(data, size, image, why);
}

// The limit counts input bytes, not output: a control byte takes four characters (a newline
// becomes \x0a), so 60 bytes can give 240 and the dots. Bytes from 0x80 up pass unchanged, and the
// cut may fall inside a UTF-8 character.
std::string QMConfigUtils::printableText(const std::string& text, size_t limit) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    size_t shown = std::min(text.size(), limit);
    for (size_t i = 0; i < shown; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            if (c == '"' || c == '\\') out += '\\';
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size()) out += "...";
    return out;
}

engine::Sprite* QMConfigUtils::createAdSprite(const std::string& path) {
    if (path.empty()) return nullptr;
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // A cached texture is used without touching the file, so the checks run only on the first load
    // of a path.
    engine::Texture2D* texture = cache->getTextureForKey(path);
    if (!texture) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        if (!files->isFileExist(path)) return nullptr;
        bool ok = false;
        std::vector<uint8_t> bytes = files->getDataFromFile(path, &ok);
        engine::Image image;
        if (!ok || !decodeAdPicture(reinterpret_cast<const char*>(bytes.data()), bytes.size(), image, nullptr))
            return nullptr;
        texture = cache->addImage(std::move(image), path);
        if (!texture) return nullptr;
    }
    return engine::Sprite::createWithTexture(texture);
}

std::string QMConfigUtils::converToLocalKey(std::string key) {
    switch (engine::Application::getInstance()->getCurrentLanguage()) {
        case engine::kLanguageEnglish: return key + "_en";
        case engine::kLanguageChinese: return key + "_zh";
        default: return key;
    }
}

// A query stays in the name: "a/b.png?v=2" gives "b.png?v=2". A url ending in "/" gives "", which
// isSafeFileName refuses.
std::string QMConfigUtils::parseFileNameFromUrl(std::string url) {
    size_t slash = url.rfind('/');
    if (slash == std::string::npos) return {};
    return url.substr(slash + 1);
}

std::vector<std::string> QMConfigUtils::qmSplit(std::string str, std::string sep) { return QMTools::qmSplit(str, sep); }

bool QMConfigUtils::qmIsAllNum(std::string str) { return QMTools::qmIsAllNum(str); }
