#pragma once

#include "ccgamelibs/QMDataChangeListener.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "progression/DataListenerRegistration.h"

#include <array>
#include <cstdint>

namespace engine {
class Event;
class Label;
class ProgressTimer;
class Sprite;
class SpriteFrame;
class Touch;
}  // namespace engine

// One prop of the top bar's column. A touch on it uses one prop of its kind: double reward,
// super shot and net storm act at once (through the start callback); the ice and fire balls
// show a range circle that follows the finger and are thrown where it lifts. A radial shade
// then runs down for the prop's duration, during which the button takes no touch.
class SkillButton : public engine::Node, public QMDataChangeListener {
public:
    static constexpr int PROP_KINDS = 5;
    static constexpr std::array<float, PROP_KINDS> DURATION = {60.0f, 15.0f, 15.0f, 60.0f, 2.0f};
    static constexpr std::array<float, PROP_KINDS> AIM_RADIUS = {0.0f, 180.0f, 180.0f, 0.0f, 0.0f};
    static constexpr int COUNT_Z = 10;

    // Called with the button: the target is not retained (the top bar owns its buttons).
    using PropCallback = void (engine::Ref::*)(SkillButton*);

    // Null for an index outside 0..4 or when the pictures are missing.
    static SkillButton* create(int index);
    bool init(int index);
    ~SkillButton() override;

    void onEnter() override;
    void onExit() override;

    void setStartCallback(engine::Ref* target, PropCallback callback);
    void setEndCallback(engine::Ref* target, PropCallback callback);
    template <typename T>
    void setStartCallback(T* target, void (T::*callback)(SkillButton*)) {
        setStartCallback(static_cast<engine::Ref*>(target), static_cast<PropCallback>(callback));
    }
    template <typename T>
    void setEndCallback(T* target, void (T::*callback)(SkillButton*)) {
        setEndCallback(static_cast<engine::Ref*>(target), static_cast<PropCallback>(callback));
    }

    void setCount(int n);

    bool onTouchBeganHandle(engine::Touch* touch, engine::Event* event);
    void onTouchMovedHandle(engine::Touch* touch, engine::Event* event);
    void onTouchEndedHandle(engine::Touch* touch, engine::Event* event);
    void onTouchCancelledHandle(engine::Touch* touch, engine::Event* event);
    void timeEndCallback();

    void datachangeHandler() override;

    [[nodiscard]] int getIndex() const { return index; }
    [[nodiscard]] bool isAimed() const { return AIM_RADIUS[static_cast<size_t>(index)] > 0.0f; }
    [[nodiscard]] bool isTouching() const { return touching; }
    [[nodiscard]] bool isCoolingDown() const { return coolingDown; }
    [[nodiscard]] bool isEmpty() const { return empty; }
    [[nodiscard]] engine::Sprite* getIcon() const { return icon; }
    [[nodiscard]] engine::Sprite* getRangeCircle() const { return rangeCircle; }
    [[nodiscard]] engine::ProgressTimer* getCooldownShade() const { return cooldownShade; }
    [[nodiscard]] engine::Label* getCountLabel() const { return countLabel; }
    [[nodiscard]] engine::SpriteFrame* getNormalFrame() const { return normalFrame; }
    [[nodiscard]] engine::SpriteFrame* getDisabledFrame() const { return disabledFrame; }
    [[nodiscard]] const engine::Rect& getTouchRect() const { return touchRect; }

    int32_t index = 0;
    engine::Sprite* icon = nullptr;
    engine::RefPtr<engine::Sprite> rangeCircle;
    engine::ProgressTimer* cooldownShade = nullptr;
    engine::RefPtr<engine::SpriteFrame> normalFrame;
    engine::RefPtr<engine::SpriteFrame> disabledFrame;
    engine::Label* countLabel = nullptr;
    bool touching = false;
    bool coolingDown = false;
    bool empty = false;
    engine::Rect touchRect;

private:
    // One prop of this kind is spent: the shade runs down for the duration, the record follows.
    void beginCooldown();
    void removeRangeCircle();
    // Count and picture from the record.
    void refresh();

    static constexpr int COOLDOWN_ACTION_TAG = 0x5c0;

    engine::Ref* startTarget = nullptr;
    PropCallback startCallback = nullptr;
    engine::Ref* endTarget = nullptr;
    PropCallback endCallback = nullptr;
    DataListenerRegistration dataListener{this};
};
