/*
 * Declares an instant action that carries one position, which clones share by value.
 */
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/Vec2.h"

namespace engine {

// Puts the target at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& p);
    [[nodiscard]] Place* clone() const override { return create(position); }
    // Null because the action doesn't record where the target was before.
    [[nodiscard]] Place* reverse() const override { return nullptr; }
    void update(float t) override;

private:
    Vec2 position;
};

}  // namespace engine
