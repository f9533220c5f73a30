#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/scene/Node.h"

#include <cstdint>

namespace engine {
class Sprite;
}

// A net: after its delay it opens over 0.1 s with a burst; a catching net then raises
// `catchReady` so the field tick offers every bird under it one catch with `netPower` (and
// clears the flag), fades out over 0.5 s and becomes removable.
class Net : public engine::Node {
public:
    static constexpr float OPEN_SECONDS = 0.1f;
    static constexpr float FADE_SECONDS = 0.5f;

    static Net* create(int kind, int level, bool catching, float delay);
    bool init(int kind, int level, bool catching, float delay);
    ~Net() override;

    void activeCallback();
    // Fully open: the field may test the net once.
    void animCallback();
    void fadeOutCallback();
    [[nodiscard]] bool isCanRemove() const { return canRemove; }
    // The net picture's unscaled size: the net's hit box.
    [[nodiscard]] engine::Size getContentSize() const;

    [[nodiscard]] engine::Sprite* getSprite() const { return sprite; }
    [[nodiscard]] bool isOpened() const { return opened; }
    [[nodiscard]] bool isCatching() const { return catching; }

    bool catchReady = false;
    float netPower = 0.0f;
    bool opened = false;
    int32_t kind = 0;
    int32_t level = 0;
    bool canRemove = false;

private:
    engine::RefPtr<engine::Sprite> sprite;
    bool catching = true;
};
