/*
 * Feeds a sorted list of taps to the view as touches of finger 0, advancing one stage per frame.
 * The index of the current tap moves on only at its release, so a held tap can still be looked up.
 */
#include "platform/ScriptedTaps.h"

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/base/Clock.h"

#include <algorithm>

using namespace engine;

namespace platform {

// The stable sort keeps taps with equal times in the order they were given.
ScriptedTaps::ScriptedTaps(std::vector<ScriptedTap> list) : taps(std::move(list)) {
    std::stable_sort(taps.begin(), taps.end(), [](const ScriptedTap& a, const ScriptedTap& b) { return a.at < b.at; });
}

ScriptedTaps::~ScriptedTaps() { stop(); }

void ScriptedTaps::start() {
    if (started || taps.empty()) return;
    started = true;
    startMicros = Clock::getInstance()->nowMicros();
    Director::getInstance()->addFrameService(this, [this]() { step(); });
}

void ScriptedTaps::stop() {
    if (!started) return;
    started = false;
    Director* director = Director::getInstanceIfExists();
    if (!director) return;
    director->removeFrameService(this);
    // A finger still down is cancelled rather than lifted, so a run that stops midway does not
    // complete the tap.
    if (pressed && director->getOpenGLView()) {
        const Vec2 pixel = director->getOpenGLView()->designToPixel(Vec2(taps[done].x, taps[done].y));
        director->getOpenGLView()->handleTouchesCancel(0, pixel.x, pixel.y);
    }
    pressed = false;
}

void ScriptedTaps::step() {
    View* view = Director::getInstance()->getOpenGLView();
    if (!view || done >= taps.size()) return;
    const ScriptedTap& tap = taps[done];
    const Vec2 pixel = view->designToPixel(Vec2(tap.x, tap.y));
    // The release comes before any new press. Two taps both set for 1.0 s therefore go down in
    // frames n and n+2 and up in n+1 and n+3.
    if (pressed) {
        view->handleTouchesEnd(0, pixel.x, pixel.y);
        pressed = false;
        ++done;
        return;
    }
    const double elapsed = static_cast<double>(Clock::getInstance()->nowMicros() - startMicros) / 1e6;
    // The small allowance keeps rounding from delaying a tap by a frame when the clock stands
    // exactly on its time.
    if (elapsed + 1e-9 < tap.at) return;
    view->handleTouchesBegin(0, pixel.x, pixel.y);
    pressed = true;
}

}  // namespace platform
