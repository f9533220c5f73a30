#pragma once

#include <iosfwd>
#include <string>

namespace platform {

// `fowlnet --check-config FILE`: reads a configuration document and prints, line by line, what
// the game would take from it and what it ignores, for whoever writes the document. Nothing of
// the player's is read or written.
class ConfigChecker {
public:
    struct Settings {
        std::string appVersion;  // decides the review override
        std::string channelId;   // decides which channel member applies
    };
    // 0 when the document is clean, 1 when anything is ignored or warned about, or the file
    // cannot be used.
    static int run(const std::string& path, const Settings& settings, std::ostream& out);
};

}  // namespace platform
