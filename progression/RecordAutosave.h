#pragma once

// Saves the player record every 60 s of play, so that a crash or a kill loses at most a
// minute. Play time is the director's: while the frame loop is stopped (in the background)
// nothing is counted. Level-ups and purchases save at once (GameData does that itself).
class RecordAutosave {
public:
    static constexpr float INTERVAL_SECONDS = 60.0f;

    // Starts the timer on the director's scheduler; starting again restarts it.
    static void start();
    // The interval of later start() calls (a soak or kill test saves far more often).
    static void setInterval(float seconds);
    [[nodiscard]] static float getInterval();
    static void stop();
    [[nodiscard]] static bool isRunning();
};
