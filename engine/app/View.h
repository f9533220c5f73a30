#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <functional>
#include <map>

namespace engine {

class Touch;
// EXACT_FIT stretches the design area over the whole frame, each axis on its own; SHOW_ALL
// keeps its aspect ratio, as large as fits, centred between bars.
enum class ResolutionPolicy { EXACT_FIT, SHOW_ALL };

// Maps the window (pixels, origin top-left, y down) onto the design area (design units,
// origin bottom-left) through the viewport, the part of the frame the design area covers
// under the policy. Touches and keys fed in here reach the director's event dispatcher.
class View {
public:
    // One piece of input as it arrived, before it is handled (recordings of runs).
    struct Input {
        enum class Kind { Begin, Move, End, Cancel, CancelAll, Key, Scroll };
        Kind kind = Kind::Begin;
        int id = 0;                // finger, key code, or wheel notches
        float x = 0.0f, y = 0.0f;  // window pixels
        bool pressed = false;      // keys
    };
    using InputObserver = std::function<void(const Input&)>;
    // Sees every touch and key fed in; an empty observer stops observing.
    void setInputObserver(InputObserver observer) { inputObserver = std::move(observer); }
    // Feeds a recorded piece of input in as if it had just arrived.
    void replay(const Input& input);
    // While off, touches and keys from anywhere but replay() are ignored (a replay in a window
    // must not be disturbed by the mouse); cancelling every finger still works.
    void setLiveInputEnabled(bool enabled) { liveInputEnabled = enabled; }

    View();
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    [[nodiscard]] Size getDesignResolutionSize() const { return designSize; }
    // Changes the fit alone (a desktop window's choice over the game's own).
    void setResolutionPolicy(ResolutionPolicy p) { policy = p; }
    [[nodiscard]] ResolutionPolicy getResolutionPolicy() const { return policy; }
    void setFrameSize(float width, float height);
    [[nodiscard]] Size getFrameSize() const { return frameSize; }
    // Where the design area lies in a frame of `frame` pixels: origin at the top-left corner in
    // pixels, y down. Under SHOW_ALL its size and place are whole pixels, so bars are crisp.
    [[nodiscard]] static Rect viewportFor(const Size& design, const Size& frame, ResolutionPolicy policy);
    [[nodiscard]] Rect getViewport() const { return viewportFor(designSize, frameSize, policy); }
    [[nodiscard]] Size getVisibleSize() const { return designSize; }
    [[nodiscard]] Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    [[nodiscard]] float getScaleX() const;
    [[nodiscard]] float getScaleY() const;

    [[nodiscard]] Vec2 pixelToDesign(float px, float py) const;
    [[nodiscard]] Vec2 designToPixel(const Vec2& design) const;

    // One finger per call, in window pixels. A begin for a finger that is already down, a begin
    // on a bar beside a letterboxed picture, and moves or ends of unknown fingers are ignored. At most
    // ten fingers at once.
    void handleTouchesBegin(int id, float px, float py);
    void handleTouchesMove(int id, float px, float py);
    void handleTouchesEnd(int id, float px, float py);
    void handleTouchesCancel(int id, float px, float py);
    // Cancels every finger that is down (focus lost, scene torn down).
    void cancelAllTouches();
    [[nodiscard]] size_t getActiveTouchCount() const { return touches.size(); }

    // Engine key code (EventKeyboard::KeyCode value).
    void handleKey(int keyCode, bool pressed);
    // A mouse-wheel turn of `notches` (positive away from the user) with the pointer at a
    // window pixel.
    void handleMouseScroll(float px, float py, int notches);

private:
    void finish(int id, float px, float py, bool cancelled);

    Size designSize{1136.0f, 640.0f};
    Size frameSize{1136.0f, 640.0f};
    ResolutionPolicy policy = ResolutionPolicy::EXACT_FIT;
    void observe(Input::Kind kind, int id, float x, float y, bool pressed = false) const;

    // True when this input may be handled: live input is on, or it comes from replay().
    [[nodiscard]] bool accepts() const { return liveInputEnabled || replaying; }

    std::map<int, RefPtr<Touch>> touches;
    InputObserver inputObserver;
    bool liveInputEnabled = true;
    bool replaying = false;
};

}  // namespace engine
