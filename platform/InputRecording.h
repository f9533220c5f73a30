#pragma once

#include "engine/app/View.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A run's input (touches, keys) with the frame each piece came in, for --record and --replay.
// A run on the manual clock from a fixed instant with the same seed, played back from its
// recording, goes through the same states frame for frame.
//
// File: a first line "fowlnet-input 1", then "seed N", "scene NAME" (may be empty) and
// "window WxH", then one line per piece: "FRAME PHASE KIND ID X Y PRESSED", where PHASE is 0 for
// input that came before the frame (the window's) and 1 for input during the frame (the bot's).
class InputRecording {
public:
    struct Entry {
        uint64_t frame = 0;
        int phase = 0;
        engine::View::Input input;
    };

    uint32_t seed = 0;
    std::string scene;
    int windowWidth = 0;
    int windowHeight = 0;
    std::vector<Entry> entries;

    // Starts recording the director's view into this recording.
    void startRecording();
    void stopRecording();
    // Plays the entries back through the director's view, each at its frame and phase.
    void startReplay();
    void stopReplay();
    // Entries not yet played back.
    [[nodiscard]] size_t pendingEntries() const { return entries.size() - nextEntry; }

    [[nodiscard]] std::string toText() const;
    // The recording in text, or nothing with the reason (line number and what is wrong).
    static std::optional<InputRecording> fromText(const std::string& text, std::string& error);
    // Written atomically; false with the reason.
    [[nodiscard]] bool save(const std::string& path, std::string& error) const;
    static std::optional<InputRecording> load(const std::string& path, std::string& error);

    // The largest recording a replay reads.
    static constexpr size_t MAX_FILE_BYTES = 64u << 20;

private:
    // Feeds every entry due at this frame and phase.
    void feed(int phase);

    size_t nextEntry = 0;
};

}  // namespace platform
