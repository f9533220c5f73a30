/*
 * Runs one tick over lists that belong to the caller, and reports what happens to the birds
 * through the callbacks in rules. Shots come last, so a net made by a hit is first walked in the
 * next run. List and layer change together: addNet and addLight enter an object in both, takeOut
 * removes it from both. Dead birds are passed over by nets, beams and shots but stay listed until
 * they can be removed or have left.
 */
#include "field/FieldStep.h"

#include "engine/base/RefPtr.h"
#include "field/AnimalItem.h"
#include "field/BirdKinds.h"
#include "field/Bullet.h"
#include "field/Light.h"
#include "field/Net.h"

#include <cstddef>

namespace {

// Takes element i out of its list and removes it from the layer with clean-up; the object lives
// until both are done. The next element takes index i.
template <typename T>
void takeOut(engine::Node& layer, engine::RefVector<T>& list, size_t i) {
    const engine::RefPtr<T> object = list[i];
    list.erase(i);
    layer.removeChild(object, true);
}

// Object 1 (a net or a shot) against a bird, by the step's box rule (chosen once per list, so
// the tests of the busiest hunt stay one inlined loop).
template <bool Hangs>
bool collides(const engine::Vec2& p1, const engine::Size& s1, const AnimalItem* bird, float k1, float k2) {
    if constexpr (Hangs) {
        return FieldStep::checkCollision(p1, s1, bird->getPosition(), bird->getAnimalSize(), k1, k2);
    } else {
        return FieldStep::checkCentredCollision(p1, s1, bird->getPosition(), bird->getAnimalSize(), k1, k2);
    }
}

}  // namespace

FieldStep::FieldStep(engine::Node& layer, engine::RefVector<AnimalItem>& birds, engine::RefVector<Bullet>& bullets,
                     engine::RefVector<Net>& nets, engine::RefVector<Light>& lights)
    : layer(layer), birds(birds), bullets(bullets), nets(nets), lights(lights) {}

bool FieldStep::checkCollision(const engine::Vec2& p1, const engine::Size& s1, const engine::Vec2& p2,
                               const engine::Size& s2, float k1, float k2) {
    // Sizes are scaled, cut to whole units and then halved as integers. A shot 37 wide with factor
    // 0.9 becomes 33, its half 16, so at x = 100 its box runs from 84 to 117.
    const int w1 = static_cast<int>(s1.width * k1);
    const int h1 = static_cast<int>(s1.height * k1);
    const int w2 = static_cast<int>(s2.width * k2);
    const int h2 = static_cast<int>(s2.height * k2);
    const int left1 = static_cast<int>(p1.x - static_cast<float>(w1 / 2));
    const int bottom1 = static_cast<int>(p1.y - static_cast<float>(h1 / 2));
    const int left2 = static_cast<int>(p2.x - static_cast<float>(w2 / 2));
    // The full height comes off here, not half of it: with h2 = 40 and p2.y = 300 the bird's box
    // spans 260 to 300.
    const int bottom2 = static_cast<int>(p2.y - static_cast<float>(h2));
    return left1 < left2 + w2 && left2 < left1 + w1 && bottom1 < bottom2 + h2 && bottom2 < bottom1 + h1;
}

bool FieldStep::checkCentredCollision(const engine::Vec2& p1, const engine::Size& s1, const engine::Vec2& p2,
                                      const engine::Size& s2, float k1, float k2) {
    const int w1 = static_cast<int>(s1.width * k1), h1 = static_cast<int>(s1.height * k1);
    const int w2 = static_cast<int>(s2.width * k2), h2 = static_cast<int>(s2.height * k2);
    // Truncating before the subtraction matters near zero: position 1.5 with a half size of 2
    // gives 1 - 2 = -1 here, while checkCollision cuts -0.5 to 0.
    const int x1 = static_cast<int>(p1.x) - w1 / 2, y1 = static_cast<int>(p1.y) - h1 / 2;
    const int x2 = static_cast<int>(p2.x) - w2 / 2, y2 = static_cast<int>(p2.y) - h2 / 2;
    return x1 < x2 + w2 && x2 < x1 + w1 && y1 < y2 + h2 && y2 < y1 + h1;
}

void FieldStep::run(const engine::Vec2& centre, float escapeRadius, bool outsideIsGone) {
    runNets();
    if (rules.afterNets) rules.afterNets();
    runLights();
    runBirds(centre, escapeRadius, outsideIsGone);
    runShots();
}

// An open net offers itself once to every live bird under it.
void FieldStep::runNets() {
    if (rules.boxes.birdBoxHangs) {
        runNets<true>();
    } else {
        runNets<false>();
    }
}

template <bool Hangs>
void FieldStep::runNets() {
    const HitBoxes boxes = rules.boxes;
    for (size_t i = 0; i < nets.size();) {
        Net* net = nets[i];
        if (net->isCanRemove()) {
            takeOut(layer, nets, i);
            continue;
        }
        if (net->catchReady) {
            const engine::Vec2& netPosition = net->getPosition();
            const engine::Size netSize = net->getContentSize();
            for (AnimalItem* bird : birds) {
                // Asked afresh for each net, so a bird that dies under one net is not offered to
                // the next. The handler runs inside this walk and must not add birds to the list
                // or take them out.
                if (bird->isAnimalDead()) continue;
                if (collides<Hangs>(netPosition, netSize, bird, boxes.net, boxes.birdUnderNet)) {
                    if (rules.netCovers) rules.netCovers(bird, net);
                }
            }
            // Cleared even when no bird was covered: a net gets one pass, not one catch.
            net->catchReady = false;
        }
        ++i;
    }
}

// A beam strikes once, every live bird in its band but the golden-egg bird.
void FieldStep::runLights() {
    for (size_t i = 0; i < lights.size();) {
        Light* light = lights[i];
        if (light->ended) {
            takeOut(layer, lights, i);
            continue;
        }
        if (light->strikeReady) {
            for (AnimalItem* bird : birds) {
                if (bird->isAnimalDead() || bird->kind == GOLDEN_EGG_KIND) continue;
                if (light->isInLightArea(bird->getPosition()) && rules.beamStrikes) rules.beamStrikes(bird);
            }
            // The strike is spent whether or not a bird was in the band or a handler is set.
            light->strikeReady = false;
        }
        ++i;
    }
}

void FieldStep::runBirds(const engine::Vec2& centre, float escapeRadius, bool outsideIsGone) {
    const bool moveFirst = rules.moveBeforeLeaving;
    for (size_t i = 0; i < birds.size();) {
        AnimalItem* bird = birds[i];
        if (moveFirst && !bird->isAnimalDead()) bird->move();
        const bool outside = bird->isOutofScene(centre.x, centre.y, escapeRadius);
        // Set once and not reset here. It lets a bird that starts outside the circle fly in
        // without being removed on its first tick.
        if (!bird->hasEntered && !outside) bird->hasEntered = 1;
        // A bird outside with hasEntered still 0 stays listed; after one tick inside, the next
        // tick outside removes it. With outsideIsGone the first tick outside is enough.
        if (bird->isCanRemove() || (outside && (bird->hasEntered || outsideIsGone))) {
            takeOut(layer, birds, i);
            // The callback gets no bird, because takeOut may already have released the last
            // reference to it.
            if (rules.birdRemoved) rules.birdRemoved();
            continue;
        }
        if (!moveFirst && !bird->isAnimalDead()) bird->move();
        if (rules.birdStays) rules.birdStays(bird);
        ++i;
    }
}

// The first live bird under an active shot turns it into a net at the shot's place; the net
// tests on a later tick, with the larger net boxes.
void FieldStep::runShots() {
    if (rules.boxes.birdBoxHangs) {
        runShots<true>();
    } else {
        runShots<false>();
    }
}

template <bool Hangs>
void FieldStep::runShots() {
    const HitBoxes boxes = rules.boxes;
    for (size_t i = 0; i < bullets.size();) {
        Bullet* bullet = bullets[i];
        // A shot that hit stays listed for the rest of that tick and is taken out here on the next
        // one.
        if (bullet->finished || bullet->isOutofScene()) {
            takeOut(layer, bullets, i);
            continue;
        }
        if (bullet->active) {
            const engine::Vec2& shotPosition = bullet->getPosition();
            const engine::Size shotSize = bullet->getContentSize();
            bool hit = false;
            for (AnimalItem* bird : birds) {
                if (bird->isAnimalDead()) continue;
                if (collides<Hangs>(shotPosition, shotSize, bird, boxes.shot, boxes.birdUnderShot)) {
                    // This grows the list of nets, not the list of shots being walked, so the loop
                    // over the shots is undisturbed.
                    addNet(bullet->kind, bullet->level, shotPosition.x, shotPosition.y, 0.0f);
                    bullet->finished = true;
                    hit = true;
                    break;
                }
            }
            // The shot is tested where it stands and moves afterwards, so a newly active shot is
            // first tested at the muzzle.
            if (!hit) bullet->move();
        }
        ++i;
    }
}

void FieldStep::addNet(int kind, int level, float x, float y, float delay) {
    Net* net = Net::create(kind, level, true, delay);
    // Without a net nothing is listed, yet the shot that asked for it is still marked finished.
    if (!net) return;
    net->setPosition(x, y);
    nets.pushBack(net);
    layer.addChild(net, 3);
}

// A beam added from afterNets is walked in the same run; one added from birdStays waits for the
// next.
void FieldStep::addLight(float x, float y, float rotation) {
    Light* light = Light::create(x, y, rotation);
    if (!light) return;
    light->setPosition(x, y);
    lights.pushBack(light);
    layer.addChild(light, 4);
}

// The objects remain children of the layer. Calling this from a rules callback would empty a list
// while it is being walked.
void FieldStep::releaseAll() {
    birds.clear();
    bullets.clear();
    nets.clear();
    lights.clear();
}
