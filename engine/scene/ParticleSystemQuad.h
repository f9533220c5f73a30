#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture2D;

// A gravity-mode particle emitter drawn as one textured quad per particle. Particles are born
// at the emitter (plus a random position variance) at `emissionRate` per second (total / life
// unless set), fly at an angle (degrees, 90 = up) and speed, accelerate by gravity and by
// radial and tangential accelerations, and change size, spin and colour linearly over their
// life; every value has a variance v giving value + v x uniform(-1, 1). Chance comes from the
// system's own generator, never from the C library's rand, so the game's random sequence is
// not disturbed by effects.
class ParticleSystemQuad : public Node {
public:
    static constexpr float DURATION_INFINITY = -1.0f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;

    // FREE: particles stay where they were born in the world; RELATIVE: they follow the
    // emitter's parent; GROUPED: they follow the emitter itself.
    enum class PositionType { FREE, RELATIVE, GROUPED };
    enum class Mode { GRAVITY };

    static ParticleSystemQuad* create();
    static ParticleSystemQuad* createWithTotalParticles(int count);
    bool init() override { return initWithTotalParticles(150); }
    virtual bool initWithTotalParticles(int count);
    ParticleSystemQuad();
    ~ParticleSystemQuad() override;

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    // Emission state.
    void stopSystem();
    // Starts over: no particles, elapsed time 0, emitting.
    void resetSystem();
    [[nodiscard]] bool isActive() const { return active; }
    [[nodiscard]] bool isFull() const { return particles.size() >= static_cast<size_t>(totalParticles); }
    [[nodiscard]] int getParticleCount() const { return static_cast<int>(particles.size()); }
    void setAutoRemoveOnFinish(bool v) { autoRemoveOnFinish = v; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish; }
    // Seeds this system's generator (systems are seeded in creation order by default).
    void setRandomSeed(uint32_t seed) { random.seed(seed); }
    // Restarts the creation-order seeds from a base of the run's own (a seeded run).
    static void setSeedBase(uint32_t base);

    void setEmitterMode(Mode m) { emitterMode = m; }
    [[nodiscard]] Mode getEmitterMode() const { return emitterMode; }
    void setPositionType(PositionType t) { positionType = t; }
    [[nodiscard]] PositionType getPositionType() const { return positionType; }
    void setDuration(float seconds) { duration = seconds; }
    [[nodiscard]] float getDuration() const { return duration; }
    void setTotalParticles(int n);
    [[nodiscard]] int getTotalParticles() const { return totalParticles; }
    void setEmissionRate(float perSecond) { emissionRate = perSecond; }
    // The set rate, else total / life.
    [[nodiscard]] float getEmissionRate() const;
    void setSourcePosition(const Vec2& p) { sourcePosition = p; }
    [[nodiscard]] const Vec2& getSourcePosition() const { return sourcePosition; }
    void setPosVar(const Vec2& v) { posVar = v; }
    [[nodiscard]] const Vec2& getPosVar() const { return posVar; }

    void setLife(float v) { life = v; }
    [[nodiscard]] float getLife() const { return life; }
    void setLifeVar(float v) { lifeVar = v; }
    [[nodiscard]] float getLifeVar() const { return lifeVar; }
    void setAngle(float v) { angle = v; }
    [[nodiscard]] float getAngle() const { return angle; }
    void setAngleVar(float v) { angleVar = v; }
    [[nodiscard]] float getAngleVar() const { return angleVar; }
    void setSpeed(float v) { speed = v; }
    [[nodiscard]] float getSpeed() const { return speed; }
    void setSpeedVar(float v) { speedVar = v; }
    [[nodiscard]] float getSpeedVar() const { return speedVar; }
    void setGravity(const Vec2& g) { gravity = g; }
    [[nodiscard]] const Vec2& getGravity() const { return gravity; }
    void setRadialAccel(float v) { radialAccel = v; }
    [[nodiscard]] float getRadialAccel() const { return radialAccel; }
    void setRadialAccelVar(float v) { radialAccelVar = v; }
    [[nodiscard]] float getRadialAccelVar() const { return radialAccelVar; }
    void setTangentialAccel(float v) { tangentialAccel = v; }
    [[nodiscard]] float getTangentialAccel() const { return tangentialAccel; }
    void setTangentialAccelVar(float v) { tangentialAccelVar = v; }
    [[nodiscard]] float getTangentialAccelVar() const { return tangentialAccelVar; }
    void setStartSize(float v) { startSize = v; }
    [[nodiscard]] float getStartSize() const { return startSize; }
    void setStartSizeVar(float v) { startSizeVar = v; }
    [[nodiscard]] float getStartSizeVar() const { return startSizeVar; }
    // START_SIZE_EQUAL_TO_END_SIZE keeps every particle at its start size.
    void setEndSize(float v) { endSize = v; }
    [[nodiscard]] float getEndSize() const { return endSize; }
    void setEndSizeVar(float v) { endSizeVar = v; }
    [[nodiscard]] float getEndSizeVar() const { return endSizeVar; }
    void setStartSpin(float v) { startSpin = v; }
    [[nodiscard]] float getStartSpin() const { return startSpin; }
    void setStartSpinVar(float v) { startSpinVar = v; }
    [[nodiscard]] float getStartSpinVar() const { return startSpinVar; }
    void setEndSpin(float v) { endSpin = v; }
    [[nodiscard]] float getEndSpin() const { return endSpin; }
    void setEndSpinVar(float v) { endSpinVar = v; }
    [[nodiscard]] float getEndSpinVar() const { return endSpinVar; }
    void setStartColor(const Color4F& c) { startColor = c; }
    [[nodiscard]] const Color4F& getStartColor() const { return startColor; }
    void setStartColorVar(const Color4F& c) { startColorVar = c; }
    [[nodiscard]] const Color4F& getStartColorVar() const { return startColorVar; }
    void setEndColor(const Color4F& c) { endColor = c; }
    [[nodiscard]] const Color4F& getEndColor() const { return endColor; }
    void setEndColorVar(const Color4F& c) { endColorVar = c; }
    [[nodiscard]] const Color4F& getEndColorVar() const { return endColorVar; }

    void setBlendAdditive(bool additive) { blendMode = additive ? BlendMode::Additive : BlendMode::Normal; }
    [[nodiscard]] bool isBlendAdditive() const { return blendMode == BlendMode::Additive; }
    // The whole texture is every particle's picture.
    void setTexture(Texture2D* texture);
    // A frame of a sheet as every particle's picture.
    void setDisplayFrame(SpriteFrame* frame);
    [[nodiscard]] Texture2D* getTexture() const { return texture; }

    struct Particle {
        Vec2 pos;       // offset from where it was born (GROUPED: from the emitter's origin)
        Vec2 startPos;  // where the emitter was at birth (FREE: world, RELATIVE: parent space)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
    };
    [[nodiscard]] const std::vector<Particle>& getParticles() const { return particles; }

protected:
    void addParticle();
    [[nodiscard]] float randomMinus1To1();

    std::vector<Particle> particles;
    std::vector<Quad> quads;
    std::minstd_rand random;
    RefPtr<Texture2D> texture;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    BlendMode blendMode = BlendMode::Normal;

    Mode emitterMode = Mode::GRAVITY;
    PositionType positionType = PositionType::FREE;
    bool active = true;
    bool autoRemoveOnFinish = false;
    float duration = DURATION_INFINITY;
    float elapsed = 0;
    float emitCounter = 0;
    int totalParticles = 0;
    float emissionRate = 0;
    Vec2 sourcePosition;
    Vec2 posVar;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 0, startSizeVar = 0;
    float endSize = START_SIZE_EQUAL_TO_END_SIZE, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    Color4F startColor{0, 0, 0, 0}, startColorVar{0, 0, 0, 0};
    Color4F endColor{0, 0, 0, 0}, endColorVar{0, 0, 0, 0};
};

// Two-step creation of an emitter kind: construct, initialise with `count` particles,
// autorelease; a failed initialisation destroys it and yields null.
template <typename T>
T* createParticleSystem(int count) {
    return createAutoreleased<T>(&T::initWithTotalParticles, count);
}

}  // namespace engine
