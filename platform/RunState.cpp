/*
 * Reduces the saved record and the birds on the field to one 64-bit number, and prints it with
 * readable figures. Both functions read the live game objects at the moment of the call and change
 * none of the record's figures. Outside a hunt the field part is simply absent, so the hash then
 * covers the record alone.
 */
#include "platform/RunState.h"

#include "field/AnimalItem.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "progression/GameData.h"
#include "shell/GameLogic.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// FNV-1a over the bytes of each value in turn.
class Fnv {
public:
    // Hashes the value's bytes as they lie in memory, so use it for plain numbers only: padding
    // inside a struct would bring in bytes of no fixed value. The width of the type counts too, so
    // widening a field changes the hash.
    template <typename Value>
    void add(const Value& value) {
        unsigned char bytes[sizeof(Value)];
        std::memcpy(bytes, &value, sizeof(Value));
        for (unsigned char b : bytes) {
            state ^= b;
            state *= 1099511628211ull;
        }
    }
    [[nodiscard]] uint64_t value() const { return state; }

private:
    uint64_t state = 14695981039346656037ull;
};

// Null when no game scene exists, which callers must test for.
GameMainLayer* field() {
    GameScene* scene = GameScene::getSharedScene();
    return scene ? scene->getMainLayer() : nullptr;
}

int liveBirds() {
    int count = 0;
    if (GameMainLayer* layer = field()) {
        for (const AnimalItem* bird : layer->birds) count += bird->isAnimalDead() ? 0 : 1;
    }
    return count;
}

// Any id without a case of its own is shown as "splash".
const char* sceneName(int32_t id) {
    switch (id) {
        case SCENE_MENU: return "menu";
        case SCENE_GAME: return "game";
        case SCENE_ROOM_SELECT: return "room";
        case SCENE_TUTORIAL: return "tutorial";
        case SCENE_LOADING: return "loading";
        default: return "splash";
    }
}

}  // namespace

// The order of the add() calls is part of the result, so moving or adding one changes the hash of
// the same state.
uint64_t RunState::hash() {
    GameData* record = GameData::shareData();
    Fnv fnv;
    fnv.add(record->gold.getValue());
    fnv.add(record->experience);
    fnv.add(record->level);
    fnv.add(record->caughtTotal);
    for (int32_t kind : record->caughtByKind) fnv.add(kind);
    if (GameMainLayer* layer = field()) {
        // Birds are hashed in list order, so two runs must also hold them in the same order to
        // agree.
        for (const AnimalItem* bird : layer->birds) {
            if (bird->isAnimalDead()) continue;
            fnv.add(bird->getKind());
            // The float's exact bits go in, so even a rounding difference in a position shows.
            fnv.add(bird->getPosition().x);
            fnv.add(bird->getPosition().y);
        }
    }
    return fnv.value();
}

std::string RunState::describe() {
    GameData* record = GameData::shareData();
    char line[256];
    std::snprintf(line, sizeof line,
                  "state: %016" PRIx64 " (scene %s, gold %u, experience %d, level %d, catches %d, live birds %d)",
                  hash(), sceneName(GameLogic::getInstance()->currentSceneId), record->gold.getValue(),
                  static_cast<int>(record->experience), static_cast<int>(record->level),
                  static_cast<int>(record->caughtTotal), liveBirds());
    return line;
}

}  // namespace platform
