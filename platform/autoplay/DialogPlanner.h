#pragma once

#include <cstdint>

namespace platform {

class BotHand;

// The platform's dialogs and the house interstitials, on any screen: read, then touched away.
// A dialog is answered yes (review, share, ok) or no (later, cancel) by chance; a link is never
// opened and the game never quit from here.
class DialogPlanner {
public:
    explicit DialogPlanner(BotHand& botHand) : hand(botHand) {}

    // True while one is up, so the frame is its.
    bool play();

    [[nodiscard]] int64_t getAnswered() const { return answered; }
    [[nodiscard]] int64_t getPositiveAnswers() const { return positiveAnswers; }

private:
    BotHand& hand;
    int64_t actionAt = 0;
    int64_t answered = 0;
    int64_t positiveAnswers = 0;
};

}  // namespace platform
