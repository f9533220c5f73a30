#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefVector.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

// Runs its actions at the same time; lasts as long as the longest. Each part is stopped when
// it ends. Under an overshooting ease the parts as long as the spawn overshoot with it.
class Spawn : public ActionInterval {
public:
    template <typename... Actions>
    requires(std::is_convertible_v<Actions, FiniteTimeAction*>&&...) static Spawn* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    [[nodiscard]] Spawn* clone() const override;
    [[nodiscard]] Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    void progressTo(int64_t micros) override;

private:
    RefVector<FiniteTimeAction> actions;
    std::vector<bool> finished;
};

}  // namespace engine
