#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefVector.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

// Runs its actions one after another. The time left over when one part ends goes to the next
// part in the same step, and instant parts run in order within the step that reaches them.
class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c); null entries are skipped.
    template <typename... Actions>
    requires(std::is_convertible_v<Actions, FiniteTimeAction*>&&...) static Sequence* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    [[nodiscard]] Sequence* clone() const override;
    [[nodiscard]] Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    void progressTo(int64_t micros) override;

private:
    RefVector<FiniteTimeAction> actions;
    std::vector<int64_t> starts;
    size_t current = 0;
    bool currentStarted = false;
};

}  // namespace engine
