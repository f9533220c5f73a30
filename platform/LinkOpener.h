#pragma once

#include <string>

namespace platform {

// Opens web links in the desktop's browser through xdg-open, started with an argument vector
// (never a shell) and not waited for. Only http and https links are opened.
class LinkOpener {
public:
    // An http or https address without spaces or control characters.
    [[nodiscard]] static bool isOpenable(const std::string& url);
    // False (nothing started) for a link that is not openable or when no process could start.
    static bool open(const std::string& url);
    // How many browser processes open() has started in this run (tests: a refused link starts
    // none, which needs no waiting to see).
    [[nodiscard]] static int getLaunchCount();
};

}  // namespace platform
