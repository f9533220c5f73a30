/*
 * Declares an instant action that keeps its own copy of a function and runs it when ActionInstant
 * fires. A call has no opposite, so reverse builds the same thing as clone.
 */
#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

// Calls a function once when reached.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    bool init(const std::function<void()>& f);
    [[nodiscard]] CallFunc* clone() const override { return create(function); }
    [[nodiscard]] CallFunc* reverse() const override { return create(function); }
    void update(float t) override;

private:
    std::function<void()> function;
};

}  // namespace engine
