#pragma once

#include <cstdint>

namespace engine {
class Node;
}
class GameScene;

namespace platform {

class BotHand;

// Tasks and golden eggs in the hunt. It opens a held egg some seconds after it lands, picks an
// egg and takes its gold; it looks at the card when a new task is flagged; and it tells the
// hunt which birds and which bet the running task asks for. The play methods return true when
// they tapped or the bot must wait for the game they play, so the frame's other plans stand
// aside.
class TaskPlanner {
public:
    explicit TaskPlanner(BotHand& botHand) : hand(botHand) {}

    bool playEggs(GameScene* scene, int64_t now);
    // An open egg game in front of any message box takes the touches: it is played first.
    bool playOpenEggGame(GameScene* scene, const engine::Node* prompt, int64_t now);
    // Looks at the card for a few seconds when a new task is flagged, then closes it again.
    bool peekAtTask(GameScene* scene, int64_t now);

    // Reads the running task from the card.
    void readTask(GameScene* scene);
    // The bird kind the task asks for (-1: none), and whether any bird counts.
    void setTask(int birdKind, bool anyBirds);
    // How much more a bird of this kind is worth to the bot for the task (1 when it counts for
    // none).
    [[nodiscard]] float weightOf(int birdKind) const;
    // Hunting one kind of hard bird: the lowest bet level that makes its nets hold, as far as
    // the gold allows; 0 when the task asks for none.
    [[nodiscard]] int betLevelFor(int weaponKind, uint32_t gold) const;

    [[nodiscard]] int64_t getEggsOpened() const { return eggsOpened; }
    [[nodiscard]] int64_t getCardPeeks() const { return cardPeeks; }

private:
    BotHand& hand;
    int taskBirdKind = -1;
    bool huntingAnyBirds = false;
    int64_t eggPlanAt = 0;
    int64_t nextEggTapAt = 0;
    int64_t eggsOpened = 0;
    bool eggAmountSeen = false;
    int64_t cardPlanAt = 0;
    bool cardOpenedByBot = false;
    int64_t cardPeeks = 0;
};

}  // namespace platform
