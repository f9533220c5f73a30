/*
 * Copies a finished screenshot into the player's pictures folder under a name made from the local
 * time, and returns the new path, or an empty string after logging the reason.
 */
#include "platform/ScreenshotSaver.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace platform {

std::string ScreenshotSaver::picturesFolder() {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures && *pictures) return pictures;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Pictures";
}

std::string ScreenshotSaver::save(const std::string& source) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_regular_file(source, error)) {
        engine::log("ScreenshotSaver: no screenshot at %s", source.c_str());
        return {};
    }
    fs::path folder = picturesFolder();
    // The result is not examined here: if the folder is still missing, the copy below fails and
    // logs it.
    fs::create_directories(folder, error);

    std::time_t seconds = static_cast<std::time_t>(std::time(nullptr));
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // A taken name makes copy_file return false with no error, so the loop tries the next: the
    // plain stamp, then "-1" up to "-999". A real error ends it at once.
    for (int n = 0; n < 1000; ++n) {
        fs::path target = folder / ("fowlnet-" + std::string(stamp) + (n ? "-" + std::to_string(n) : "") + ".png");
        // skip_existing: a picture already there is never replaced.
        if (fs::copy_file(source, target, fs::copy_options::skip_existing, error)) return target.string();
        if (error) {
            engine::log("ScreenshotSaver: could not write %s: %s", target.string().c_str(), error.message().c_str());
            return {};
        }
    }
    engine::log("ScreenshotSaver: no free name for a picture in %s", folder.string().c_str());
    return {};
}

}  // namespace platform
