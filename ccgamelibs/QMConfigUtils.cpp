#include "ccgamelibs/QMConfigUtils.h"

#include "ccgamelibs/QMTools.h"
#include "engine/app/Application.h"
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>

int QMConfigUtils::compareVersions(std::string a, std::string b) {
    if (a.empty()) return 1;
    if (b.empty()) return -1;
    std::vector<std::string> pa = qmSplit(a, ".");
    std::vector<std::string> pb = qmSplit(b, ".");
    size_t common = std::min(pa.size(), pb.size());
    for (size_t i = 0; i < common; ++i) {
        if (!qmIsAllNum(pa[i]) || !qmIsAllNum(pb[i])) continue;
        int x = std::atoi(pa[i].c_str());
        int y = std::atoi(pb[i].c_str());
        // Wide subtraction: two large parts must not overflow; the difference is kept when it fits.
        if (x != y) return static_cast<int>(std::clamp<long long>(static_cast<long long>(x) - y, -2147483647LL - 1, 2147483647LL));
    }
    if (pa.size() < pb.size()) return -1;
    if (pa.size() > pb.size()) return 1;
    return 0;
}

bool QMConfigUtils::isImgDownloaded(std::string url) {
    if (url.empty()) return true;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string path = files->getWritablePath() + AD_IMAGE_FOLDER + "/" + parseFileNameFromUrl(url);
    return files->isFileExist(path);
}

std::string QMConfigUtils::converToLocalKey(std::string key) {
    switch (engine::Application::getInstance()->getCurrentLanguage()) {
        case engine::kLanguageEnglish:
            return key + "_en";
        case engine::kLanguageChinese:
            return key + "_zh";
        default:
            return key;
    }
}

std::string QMConfigUtils::parseFileNameFromUrl(std::string url) {
    size_t slash = url.rfind('/');
    if (slash == std::string::npos) return {};
    return url.substr(slash + 1);
}

std::vector<std::string> QMConfigUtils::qmSplit(std::string str, std::string sep) { return QMTools::qmSplit(str, sep); }

bool QMConfigUtils::qmIsAllNum(std::string str) { return QMTools::qmIsAllNum(str); }
