#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

// The super weapon's lightning beam, placed by the field at the barrel's mouth. It strikes once
// (the first field tick after creation, which clears `strikeReady`): every bird inside the
// screen within W / 8 of the beam's line, on both sides of the origin, is caught.
class Light : public engine::Node {
public:
    static Light* create(float x, float y, float rotation);
    bool init(float x, float y, float rotation);
    ~Light() override;

    void effectEndCallback();
    // Inside the open screen rectangle and within W x 0.125 of the line a x + b y + c = 0.
    [[nodiscard]] bool isInLightArea(const engine::Vec2& p) const;

    [[nodiscard]] engine::Sprite* getSprite() const { return sprite; }
    [[nodiscard]] float getBeamRotation() const { return beamRotation; }

    bool strikeReady = true;
    bool ended = false;
    float x = 0.0f;
    float y = 0.0f;
    float beamRotation = 0.0f;  // the barrel's rotation (the node itself is not turned)
    double a = 0.0;
    double b = -1.0;
    double c = 0.0;

private:
    engine::RefPtr<engine::Sprite> sprite;
};
