#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target in to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float seconds);
    bool init(float seconds) { return FadeTo::init(seconds, 255); }
    [[nodiscard]] FadeIn* clone() const override { return create(duration); }
    [[nodiscard]] FadeTo* reverse() const override;
};

}  // namespace engine
