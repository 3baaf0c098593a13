#pragma once
// Particle systems: sparks, bursts, coin showers, gun shots.
//
// A system owns a fixed block of particles (maxParticles, allocated when it grows, never per
// frame). While its object is active it is stepped once a frame with the game's frame time (so
// it stands still at time scale 0): particles age, fall with gravity × gravityModifier, move,
// and — with collision on — stop at colliders of the physics world, bounce, lose lifetime, and
// raise OnParticleCollision. particles() are always in world space, whatever the simulation
// space, so drawing needs no transform.
//
// Collision callbacks, per object hit in a step (in the order first hit): the system's own
// components hear OnParticleCollision(hit object), then the hit object's components hear
// OnParticleCollision(system's object). GetCollisionEvents(hit object, list) gives that
// object's events of the last step — during the callbacks and until the next step.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace eng {

struct Particle {
    Vec3 position;       // world space
    Vec3 velocity;       // world space, units per second
    float size = 1;      // current diameter
    float age = 0;       // seconds since emission
    float lifetime = 1;  // seconds it lives
    Color color;         // current colour
    float startSize = 1;
    Color startColor;
};

struct ParticleCollisionEvent {
    Vec3 intersection;  // where the particle met the collider
    Vec3 normal;        // the collider's surface normal there
    Vec3 velocity;      // the particle's velocity as it hit
    Collider* colliderComponent = nullptr;
};

// A number drawn between min and max for each new particle; content writes 3 or [2, 4].
struct RandomRange {
    float min = 0, max = 0;
    constexpr RandomRange() = default;
    constexpr RandomRange(float v) : min(v), max(v) {}
    constexpr RandomRange(float lo, float hi) : min(lo), max(hi) {}
    float At(float u) const { return min + (max - min) * u; }
};
template <>
struct FieldCodec<RandomRange> {
    static void Read(const Json& j, RandomRange& out, LoadContext& ctx, const std::string& path);
};

// `count` particles at `time` seconds into each cycle of the system, `cycles` times, `interval` apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
    void Describe(Describer& d);
};

ENG_ENUM(ParticleShapeType, Cone, Sphere, Hemisphere, Box, Point)
ENG_ENUM(ParticleSimulationSpace, Local, World)
ENG_ENUM(ParticleStopBehavior, StopEmitting, StopEmittingAndClear)

// Where particles start and which way they go, in the system's local space (+z is forward).
// Cone: from a disc of `radius` across +z, spreading up to `angle` degrees from it. Sphere and
// Hemisphere (+z half): from inside `radius`, outwards. Box: inside `boxSize`, along +z. Point:
// from the origin along +z.
struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25;
    float radius = 1;
    Vec3 boxSize{1, 1, 1};
    bool randomDirection = false;
    void Describe(Describer& d);
};

struct ParticleColorOverLifetime {
    bool enabled = false;
    Color start{1, 1, 1, 1};  // multiplies the start colour at birth ...
    Color end{1, 1, 1, 0};    // ... blending to this at death
    void Describe(Describer& d);
};

struct ParticleSizeOverLifetime {
    bool enabled = false;
    float start = 1;  // multiplies the start size at birth ...
    float end = 0;    // ... blending to this at death
    void Describe(Describer& d);
};

// Particle collision with the colliders of the physics world (triggers are ignored). A particle
// is a sphere of size × radiusScale / 2 (radiusScale 0: a point) swept along its move.
struct ParticleCollision {
    bool enabled = false;
    bool sendCollisionMessages = true;
    float bounce = 1;        // share of the speed into the surface that comes back out
    float dampen = 0;        // share of the speed lost at each collision
    float lifetimeLoss = 0;  // share of the lifetime lost at each collision (1: it dies)
    int collidesWith = Physics::kAllLayers;
    float radiusScale = 1;
    void Describe(Describer& d);
};

class ParticleSystem final : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Main.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    RandomRange startLifetime{5};
    RandomRange startSpeed{5};
    RandomRange startSize{1};
    Color startColor;
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    float simulationSpeed = 1;
    uint32_t randomSeed = 0;  // 0: a seed of its own per system
    // Emission.
    float rateOverTime = 10;  // particles per second while emitting
    // Particles per world unit the emitter travels while emitting, spread along its path (World
    // simulation space only): a moving emitter leaves no gap wider than 1 / rateOverDistance,
    // however fast it goes.
    float rateOverDistance = 0;
    std::vector<ParticleBurst> bursts;
    // Modules.
    ParticleShape shape;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;
    ParticleCollision collision;

    void Describe(Describer& d);

    // Starts emitting from the beginning of the cycle (nothing while already playing).
    void Play();
    // Stops emitting; live particles run out (or go at once with StopEmittingAndClear).
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear();
    // Adds `count` particles now, as the shape would.
    void Emit(int count);
    // Advances the system by `dt` seconds (the frame hook does this; tools and tests may too).
    void Simulate(float dt);

    // Playing from Play until Stop, or until a one-shot system is done and its particles gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    bool isStopped() const { return !playing_ && count_ == 0; }
    int particleCount() const { return static_cast<int>(count_); }
    float time() const { return time_; }
    std::span<const Particle> particles() const { return {particles_.data(), count_}; }

    // Events of the last step for particles that hit `other` (cleared first); returns how many.
    int GetCollisionEvents(SceneObject* other, std::vector<ParticleCollisionEvent>& out) const;
    int collisionEventCount() const { return static_cast<int>(events_.size()); }

    // Live systems (active and enabled), in the order they came alive, for drawing.
    static std::span<ParticleSystem* const> All();
    // Steps every live system by the frame's time and raises the collision callbacks.
    static void StepAll(float scaledDt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct HitObject {
        SceneObject* object;
        size_t firstEvent;
    };
    void Reserve();
    void EmitOne(const Mat4& toWorld, const Quat& rotation, Vec3 scale, Vec3 shift = {});
    // `n` particles as the shape would; with `owedOnPath` > 0 spread back along `path`, the
    // step the emitter just travelled, which owed that many after `owedBefore` were owed before.
    void EmitMany(int n, Vec3 path, float owedBefore, float owedOnPath);
    void EmitAlongPath();
    float Random();
    void RaiseCollisionCallbacks();

    std::vector<Particle> particles_;
    std::vector<Vec3> localPositions_, localVelocities_;  // Local space only
    size_t count_ = 0;
    bool playing_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    float distanceCarry_ = 0;
    bool pathKnown_ = false;  // pathFrom_ holds where the emitter was at the last step
    Vec3 pathFrom_;
    std::vector<int> burstFired_;  // per burst: cycles fired this loop
    uint32_t rng_ = 0;
    std::vector<ParticleCollisionEvent> events_;
    std::vector<SceneObject*> eventObjects_;  // the hit object of each event
    std::vector<HitObject> hitObjects_;
    bool live_ = false;
};

}  // namespace eng
