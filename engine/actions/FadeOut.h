#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target out to zero opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float seconds);
    bool init(float seconds) { return FadeTo::init(seconds, 0); }
    [[nodiscard]] FadeOut* clone() const override { return create(duration); }
    [[nodiscard]] FadeTo* reverse() const override;
};

}  // namespace engine
