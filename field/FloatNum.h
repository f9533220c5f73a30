#pragma once

#include "engine/scene/Node.h"

// "x<number>" over a catch: fades out while rising 80 units over `duration` seconds, then
// removes itself.
class FloatNum : public engine::Node {
public:
    static FloatNum* create(int number, float duration);
    bool init(int number, float duration);

    void floatEndCallback();
};
