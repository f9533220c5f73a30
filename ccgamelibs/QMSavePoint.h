#pragma once

#include <functional>
#include <string>

// The one way game and library code writes the settings store to disk. A failed write is
// logged once with its reason and shown to the player as a short toast, then stays quiet while
// saves keep failing; the unsaved changes stay in memory and every later save point retries.
// The first good write after a failure is logged too.
class QMSavePoint {
public:
    // Flushes the store; true when everything is on disk.
    static bool flush();
    // True while the last save failed.
    [[nodiscard]] static bool isFailing();

    // How the player is told (the toast by default); tests and tools may replace it.
    using Notice = std::function<void(const std::string& text)>;
    static void setNotice(Notice notice);
    // Forgets a failure streak (tests; a new process starts clean).
    static void reset();

    static constexpr const char* SAVE_FAILED_TEXT = "save_failed";
};
