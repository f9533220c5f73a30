#pragma once

#include "engine/scene/Node.h"

// "x<number>" over a catch: rises 80 units over `duration` seconds, fully opaque for the first
// half and fading over the second, then removes itself.
class FloatNum : public engine::Node {
public:
    static constexpr float HOLD_SHARE = 0.5f;

    static FloatNum* create(int number, float duration);
    bool init(int number, float duration);

    void floatEndCallback();

private:
    // Only the initialiser with arguments is public: a bare init() would leave the node half set up.
    using engine::Node::init;
};
