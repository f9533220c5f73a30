/*
 * Emits, moves and draws particles as textured quads. Each frame update turns elapsed time into
 * new particles, ages and moves the living ones, and may remove the finished emitter from its
 * parent; draw then builds one quad per visible particle and hands them over as a single batch.
 * Random variation is settled once in addParticle, which stores starting values and rates of
 * change, so update only integrates. The position type decides which space a particle's birth
 * point is stored in, and addParticle and draw must agree on it.
 */
#include "engine/scene/ParticleSystemQuad.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

uint32_t seedBase = 0x2545F491u;
uint32_t seedCounter = 0;

// Every emitter gets its own seed, yet the sequence repeats after setSeedBase as long as emitters
// are initialised in the same order. Unsigned overflow just wraps.
uint32_t nextSeed() { return seedBase + 7919u * ++seedCounter; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

void ParticleSystemQuad::setSeedBase(uint32_t base) {
    seedBase = base;
    seedCounter = 0;
}

ParticleSystemQuad* ParticleSystemQuad::create() { return createAutoreleased<ParticleSystemQuad>(); }

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int count) {
    return createParticleSystem<ParticleSystemQuad>(count);
}

bool ParticleSystemQuad::initWithTotalParticles(int count) {
    if (count <= 0) return false;
    setTotalParticles(count);
    random.seed(nextSeed());
    active = true;
    elapsed = 0;
    emitCounter = 0;
    scheduleUpdate();  // runs once the emitter is in the running scene
    return true;
}

// Out of line: the header only declares the held type.
ParticleSystemQuad::ParticleSystemQuad() = default;

ParticleSystemQuad::~ParticleSystemQuad() = default;

void ParticleSystemQuad::setTotalParticles(int n) {
    totalParticles = std::max(0, n);
    // Shrinking drops the particles at the end of the list at once; the reserve below spares
    // reallocation while emitting.
    if (particles.size() > static_cast<size_t>(totalParticles)) particles.resize(static_cast<size_t>(totalParticles));
    particles.reserve(static_cast<size_t>(totalParticles));
}

float ParticleSystemQuad::getEmissionRate() const {
    // An explicit positive rate wins. Otherwise the rate just sustains the full count: 100
    // particles living 2 seconds give 50 per second. Zero means update emits nothing.
    if (emissionRate > 0.0f) return emissionRate;
    return life > 0.0f ? static_cast<float>(totalParticles) / life : 0.0f;
}

void ParticleSystemQuad::setTexture(Texture2D* t) {
    texture = t;
    uvMin = {0, 0};
    uvMax = {1, 1};
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return;
    texture = frame->getTexture();
    float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
    const Rect& r = frame->getRect();
    // Particles are round or symmetric; a rotated frame's region is used as it lies.
    float w = frame->isRotated() ? r.size.height : r.size.width;
    float h = frame->isRotated() ? r.size.width : r.size.height;
    uvMin = {r.origin.x / tw, r.origin.y / th};
    uvMax = {(r.origin.x + w) / tw, (r.origin.y + h) / th};
}

float ParticleSystemQuad::randomMinus1To1() {
    return static_cast<float>(random() - random.min()) / static_cast<float>(random.max() - random.min()) * 2.0f - 1.0f;
}

// Ends emission only; living particles play out in update, and resetSystem is what clears them.
void ParticleSystemQuad::stopSystem() {
    active = false;
    elapsed = duration;
    emitCounter = 0;
}

void ParticleSystemQuad::resetSystem() {
    active = true;
    elapsed = 0;
    emitCounter = 0;
    particles.clear();
}

// The random draws happen in a fixed order, so adding or moving one changes every later particle
// of a seeded run.
void ParticleSystemQuad::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, life + lifeVar * randomMinus1To1());
    p.pos = {sourcePosition.x + posVar.x * randomMinus1To1(), sourcePosition.y + posVar.y * randomMinus1To1()};

    auto jitter = [this](const Color4F& base, const Color4F& var) {
        return Color4F{clamp01(base.r + var.r * randomMinus1To1()), clamp01(base.g + var.g * randomMinus1To1()),
                       clamp01(base.b + var.b * randomMinus1To1()), clamp01(base.a + var.a * randomMinus1To1())};
    };
    Color4F start = jitter(startColor, startColorVar);
    Color4F end = jitter(endColor, endColorVar);
    p.color = start;
    // A zero lifetime would divide by zero in the rates below; such a particle is removed by the
    // same update that created it.
    float ttl = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
    p.deltaColor = {(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl, (end.a - start.a) / ttl};

    // Sizes are clamped at zero before the rate is taken, so the particle heads for the clamped
    // end size.
    p.size = std::max(0.0f, startSize + startSizeVar * randomMinus1To1());
    if (endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0;
    } else {
        float endS = std::max(0.0f, endSize + endSizeVar * randomMinus1To1());
        p.deltaSize = (endS - p.size) / ttl;
    }
    float startA = startSpin + startSpinVar * randomMinus1To1();
    float endA = endSpin + endSpinVar * randomMinus1To1();
    p.rotation = startA;
    p.deltaRotation = (endA - startA) / ttl;

    // Birth origin in world space for free particles, which then stay behind when the emitter
    // moves, or in the parent's space for relative ones. Otherwise none is needed, as the
    // particles follow the node.
    if (positionType == PositionType::FREE)
        p.startPos = convertToWorldSpace(Vec2::ZERO);
    else if (positionType == PositionType::RELATIVE)
        p.startPos = position;

    float a = (angle + angleVar * randomMinus1To1()) * std::numbers::pi_v<float> / 180.0f;
    float s = speed + speedVar * randomMinus1To1();
    p.dir = Vec2{std::cos(a), std::sin(a)} * s;
    p.radialAccel = radialAccel + radialAccelVar * randomMinus1To1();
    p.tangentialAccel = tangentialAccel + tangentialAccelVar * randomMinus1To1();
    particles.push_back(p);
}

void ParticleSystemQuad::update(float dt) {
    float rate = getEmissionRate();
    if (active && rate > 0.0f) {
        float interval = 1.0f / rate;
        // Time is not banked while the system is full, so freed places do not cause a burst of
        // overdue particles.
        if (!isFull()) emitCounter += dt;
        // The remainder carries over: at 50 per second the interval is 0.02, so a 0.05 second
        // frame emits two particles and keeps 0.01.
        while (!isFull() && emitCounter > interval) {
            addParticle();
            emitCounter -= interval;
        }
        elapsed += dt;
        if (duration != DURATION_INFINITY && duration < elapsed) stopSystem();
    }

    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last particle fills the gap and i stays put, so the moved one is still updated
            // this frame.
            p = particles.back();  // order among particles does not matter
            particles.pop_back();
            continue;
        }
        // Radial acceleration points away from where particles are born.
        Vec2 offset = p.pos - sourcePosition;
        // A particle exactly at the source has no direction to normalise, so both accelerations
        // are zero there.
        Vec2 radial = offset.lengthSquared() > 0.0f ? offset.getNormalized() : Vec2::ZERO;
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity;
        // Velocity is updated before position, so the new speed already counts in this frame's
        // move.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!active && particles.empty() && autoRemoveOnFinish && parent) {
        unscheduleUpdate();
        // Removal may drop the last outside reference, so the node holds itself until the call
        // returns. After release it may be gone, so no member may be used past that point.
        retain();
        removeFromParentAndCleanup(true);
        release();
    }
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particles.empty() || !texture || displayedOpacity == 0) return;
    // Where particle offsets are measured from, in world space.
    AffineTransform base = transform;
    if (positionType == PositionType::RELATIVE) {
        // Parent space: undo this node's own placement. A system scaled to nothing shows nothing.
        const AffineTransform own = getNodeToParentTransform();
        if (!own.isInvertible()) return;
        base = transform * own.inverted();
    }
    const float opacity = displayedOpacity / 255.0f;
    // Sized for the worst case; particles of zero size are skipped, and only the first n quads are
    // passed on.
    quads.resize(particles.size());
    size_t n = 0;
    for (const Particle& p : particles) {
        if (p.size <= 0.0f) continue;
        Vec2 centre;
        if (positionType == PositionType::FREE)
            centre = p.startPos + p.pos;
        else if (positionType == PositionType::RELATIVE)
            centre = base.apply(p.startPos + p.pos);
        else
            centre = base.apply(p.pos);
        float half = p.size * 0.5f;
        // Negated because the sine and cosine below turn counter-clockwise for positive angles.
        float r = -p.rotation * std::numbers::pi_v<float> / 180.0f;  // clockwise degrees
        float c = std::cos(r) * half, s = std::sin(r) * half;
        Color4B color{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a * opacity)};
        Quad& q = quads[n++];
        // Corners are the half-size offsets rotated about the centre; at zero rotation s is 0 and
        // this one is (-half, -half). Bottom corners take uvMax.y because v grows downwards in the
        // texture region.
        q.bl = {{centre.x - c + s, centre.y - s - c}, color, {uvMin.x, uvMax.y}};
        q.br = {{centre.x + c + s, centre.y + s - c}, color, {uvMax.x, uvMax.y}};
        q.tl = {{centre.x - c - s, centre.y - s + c}, color, {uvMin.x, uvMin.y}};
        q.tr = {{centre.x + c - s, centre.y + s + c}, color, {uvMax.x, uvMin.y}};
    }
    renderer.addQuads(texture, blendMode, quads.data(), n);
}

}  // namespace engine
