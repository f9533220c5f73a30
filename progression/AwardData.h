#pragma once

#include "engine/base/Ref.h"

#include <cstdint>

// What a finished task pays: gold (as flying coins) and experience.
class AwardData : public engine::Ref {
public:
    static AwardData* create(int32_t gold, int32_t exp) {
        auto* award = new AwardData();
        award->awardGold = gold;
        award->awardExp = exp;
        award->autorelease();
        return award;
    }

    int32_t awardGold = 0;
    int32_t awardExp = 0;
};
