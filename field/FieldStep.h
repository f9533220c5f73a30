#pragma once

#include "engine/base/RefVector.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {
class Node;
}
class AnimalItem;
class Bullet;
class Light;
class Net;

// The part of the field tick that the hunt and the tutorial share: nets, lightning beams, birds
// and shots, in that order, each list walked once. Finished objects are taken out of their list
// and removed from the layer with clean-up; what a net or a beam does to a bird, and what the
// caller counts along the way, are its `Rules`. The lists belong to the layer that owns the
// step; each holds one reference on every object in it.
class FieldStep {
public:
    // How the box of a net or a shot meets a bird's: factors of the unscaled content sizes, and
    // the bird's box either hanging below its position (the hunt) or centred on it, as the
    // other box always is (the tutorial).
    struct HitBoxes {
        float net = 0.85f;
        float birdUnderNet = 0.85f;
        float shot = 0.9f;
        float birdUnderShot = 0.45f;
        bool birdBoxHangs = true;
    };

    struct Rules {
        // What an open net does to a live bird its box covers (every such bird, once per net).
        std::function<void(AnimalItem*, Net*)> netCovers;
        // What a beam does to a live bird in its band (never a bird of the golden-egg kind).
        std::function<void(AnimalItem*)> beamStrikes;
        // Runs between the nets and the beams.
        std::function<void()> afterNets;
        // Runs for every bird that stays on the field, after its move.
        std::function<void(AnimalItem*)> birdStays;
        // Runs for every bird taken out of the list.
        std::function<void()> birdRemoved;
        // The hunt moves a bird before it tests whether the bird has left; the tutorial tests
        // first, so a bird that has left is not moved again.
        bool moveBeforeLeaving = true;
        HitBoxes boxes;
    };

    FieldStep(engine::Node& layer, engine::RefVector<AnimalItem>& birds, engine::RefVector<Bullet>& bullets,
              engine::RefVector<Net>& nets, engine::RefVector<Light>& lights);
    FieldStep(const FieldStep&) = delete;
    FieldStep& operator=(const FieldStep&) = delete;

    void setRules(Rules value) { rules = std::move(value); }

    // One pass. A bird farther than `escapeRadius` (plus 1) from `centre` is outside; it is taken
    // out once it has been inside, or at once when `outsideIsGone` (a formation show, the
    // tutorial), or when it can be removed.
    void run(const engine::Vec2& centre, float escapeRadius, bool outsideIsGone);

    // A catching net at (x, y) that opens after `delay` seconds, into the nets at z-order 3.
    void addNet(int kind, int level, float x, float y, float delay);
    // A beam from (x, y) with the barrel's rotation, into the beams at z-order 4.
    void addLight(float x, float y, float rotation);
    // Drops the lists' references (the layer is going away, its children with it).
    void releaseAll();

    // Box 1 centred on p1, box 2 hanging below p2 (its top edge at p2.y); sizes scaled by k1
    // and k2; integer edges by truncation; strict overlap, so touching edges do not collide.
    static bool checkCollision(const engine::Vec2& p1, const engine::Size& s1, const engine::Vec2& p2,
                               const engine::Size& s2, float k1, float k2);
    // Both boxes centred on their positions, positions truncated before the half sizes are
    // taken off; otherwise as above.
    static bool checkCentredCollision(const engine::Vec2& p1, const engine::Size& s1, const engine::Vec2& p2,
                                      const engine::Size& s2, float k1, float k2);

private:
    void runNets();
    template <bool Hangs>
    void runNets();
    void runLights();
    void runBirds(const engine::Vec2& centre, float escapeRadius, bool outsideIsGone);
    void runShots();
    template <bool Hangs>
    void runShots();

    engine::Node& layer;
    engine::RefVector<AnimalItem>& birds;
    engine::RefVector<Bullet>& bullets;
    engine::RefVector<Net>& nets;
    engine::RefVector<Light>& lights;
    Rules rules;
};
