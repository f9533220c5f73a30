#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

// Helpers of the remote configuration: versions, cached ad pictures, language-suffixed keys.
class QMConfigUtils {
public:
    // Positive when a is newer, negative when older, 0 when equal: the plain difference of the
    // first differing numeric part, else the comparison of part counts. An empty a gives 1.
    static int compareVersions(std::string a, std::string b);
    // True for an empty url; otherwise whether the picture is in the ad picture cache folder
    // (false when the url's file name is not a safe one).
    static bool isImgDownloaded(std::string url);
    // key + "_en" on an English device, key + "_zh" on a Chinese one, else key unchanged.
    static std::string converToLocalKey(std::string key);
    // The text after the last "/" (slash excluded); "" when there is no "/".
    static std::string parseFileNameFromUrl(std::string url);
    static std::vector<std::string> qmSplit(std::string str, std::string sep);
    static bool qmIsAllNum(std::string str);

    // Folder (under the writable path) where downloaded ad pictures are kept.
    static constexpr const char* AD_IMAGE_FOLDER = "qm_ad_imgs";
    static constexpr size_t MAX_FILE_NAME_BYTES = 200;
    static constexpr size_t MAX_PICTURE_BYTES = 2u << 20;
    static constexpr int MAX_PICTURE_SIDE = 2048;

    // A name taken from the network that may name a file in the picture folder and nothing
    // else: not empty, not "." or "..", no slash or backslash, no leading dot, no control character,
    // at most MAX_FILE_NAME_BYTES bytes.
    static bool isSafeFileName(const std::string& name);
    // The picture folder, ending in "/".
    static std::string getAdImageFolder();
    // Where the picture of `url` is kept; "" when its file name is not safe.
    static std::string getAdImagePath(const std::string& url);
    // Whether downloaded bytes are a picture worth keeping: PNG or JPEG, at most
    // MAX_PICTURE_BYTES, at most MAX_PICTURE_SIDE on each side, and decodable. `why` says what
    // is wrong otherwise.
    static bool checkPictureBytes(const char* data, size_t size, std::string* why = nullptr);
    // Network text made safe for a log line or a note: control characters escaped as \xNN,
    // quotes and backslashes escaped, cut after `limit` bytes with "...".
    static std::string printableText(const std::string& text, size_t limit = 60);
    // A sprite of a picture in the picture folder; null (and no resource fault) when it is
    // missing or cannot be decoded, since the folder holds what the network gave.
    static engine::Sprite* createAdSprite(const std::string& path);
};
