#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

// Calls a function with the action's target once when reached.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    bool init(const std::function<void(Node*)>& f);
    [[nodiscard]] CallFuncN* clone() const override { return create(function); }
    [[nodiscard]] CallFuncN* reverse() const override { return create(function); }
    void update(float t) override;

private:
    std::function<void(Node*)> function;
};

}  // namespace engine
