#pragma once

#include <string>
#include <vector>

// Helpers of the remote configuration: versions, cached ad pictures, language-suffixed keys.
class QMConfigUtils {
public:
    // Positive when a is newer, negative when older, 0 when equal: the plain difference of the
    // first differing numeric part, else the comparison of part counts. An empty a gives 1.
    static int compareVersions(std::string a, std::string b);
    // True for an empty url; otherwise whether the picture is in the ad picture cache folder.
    static bool isImgDownloaded(std::string url);
    // key + "_en" on an English device, key + "_zh" on a Chinese one, else key unchanged.
    static std::string converToLocalKey(std::string key);
    // The text after the last "/" (slash excluded); "" when there is no "/".
    static std::string parseFileNameFromUrl(std::string url);
    static std::vector<std::string> qmSplit(std::string str, std::string sep);
    static bool qmIsAllNum(std::string str);

    // Folder (under the writable path) where downloaded ad pictures are kept.
    static constexpr const char* AD_IMAGE_FOLDER = "qm_ad_imgs";
};
