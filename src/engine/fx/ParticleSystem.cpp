#include "engine/fx/ParticleSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

std::vector<ParticleSystem*>& LiveList() {
    static std::vector<ParticleSystem*> live;
    return live;
}
// Bumped whenever a system leaves the live list, so a walk over a copy knows to re-check.
uint64_t gLiveEpoch = 0;
uint32_t gNextSeed = 0x9E3779B9u;

CastBatch& SharedBatch() {
    static CastBatch batch;
    return batch;
}

Vec3 RotateTowards(Vec3 from, Vec3 to, float fraction) {
    // Turns unit vector `from` towards unit vector `to` by `fraction` of the angle between them.
    float d = Clamp(Vec3::Dot(from, to), -1.0f, 1.0f);
    float angle = std::acos(d) * fraction;
    Vec3 axis = Vec3::Cross(from, to);
    if (axis.SqrLength() < 1e-12f) return from;
    return Quat::AngleAxis(angle * kRad2Deg, axis) * from;
}

}  // namespace

void FieldCodec<RandomRange>::Read(const Json& j, RandomRange& out, LoadContext& ctx, const std::string& path) {
    if (j.is_number()) {
        out = RandomRange(ReadFloat(j, ctx, path));
        return;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = RandomRange(ReadFloat(j[0], ctx, path + "[0]"), ReadFloat(j[1], ctx, path + "[1]"));
        return;
    }
    ctx.Fail(path, "expected a number or [min, max], found " + JsonKindName(j));
}

namespace {
// Ranges content may use. A cycle shorter than a frame loops for ever in one frame; huge counts,
// rates or speeds stall a frame for seconds. The shipped effects sit far inside these.
constexpr float kMinDuration = 0.05f, kMaxSeconds = 3600;
constexpr int kMaxCount = 10000;
constexpr float kMaxRate = 10000, kMaxSimulationSpeed = 10, kMinInterval = 0.01f;

std::string Between(float lo, float hi, const char* unit = "") {
    return fmt::format("out of range: from {} to {}{} (the particle limits)", lo, hi, unit);
}
}  // namespace

void ParticleBurst::Describe(Describer& d) {
    d.field("time", time);
    d.field("count", count);
    d.field("cycles", cycles);
    d.field("interval", interval);
    d.Require("time", time >= 0 && time <= kMaxSeconds, Between(0, kMaxSeconds, " s"));
    d.Require("count", count >= 0 && count <= kMaxCount, Between(0, kMaxCount));
    d.Require("cycles", cycles >= 1 && cycles <= kMaxCount, Between(1, kMaxCount));
    d.Require("interval", interval >= kMinInterval && interval <= kMaxSeconds,
              Between(kMinInterval, kMaxSeconds, " s"));
}

void ParticleShape::Describe(Describer& d) {
    d.field("type", type);
    d.field("angle", angle);
    d.field("radius", radius);
    d.field("boxSize", boxSize);
    d.field("randomDirection", randomDirection);
}

void ParticleColorOverLifetime::Describe(Describer& d) {
    d.field("enabled", enabled);
    d.field("start", start);
    d.field("end", end);
}

void ParticleSizeOverLifetime::Describe(Describer& d) {
    d.field("enabled", enabled);
    d.field("start", start);
    d.field("end", end);
}

void ParticleCollision::Describe(Describer& d) {
    d.field("enabled", enabled);
    d.field("sendCollisionMessages", sendCollisionMessages);
    d.field("bounce", bounce);
    d.field("dampen", dampen);
    d.field("lifetimeLoss", lifetimeLoss);
    d.field("collidesWith", collidesWith);
    d.field("radiusScale", radiusScale);
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    if (live_) {
        std::erase(LiveList(), this);
        ++gLiveEpoch;
    }
}

void ParticleSystem::Describe(Describer& d) {
    d.field("duration", duration);
    d.field("loop", loop);
    d.field("playOnAwake", playOnAwake);
    d.field("startLifetime", startLifetime);
    d.field("startSpeed", startSpeed);
    d.field("startSize", startSize);
    d.field("startColor", startColor);
    d.field("gravityModifier", gravityModifier);
    d.field("simulationSpace", simulationSpace);
    d.field("maxParticles", maxParticles);
    d.field("simulationSpeed", simulationSpeed);
    d.field("randomSeed", randomSeed);
    d.field("rateOverTime", rateOverTime);
    d.field("rateOverDistance", rateOverDistance);
    d.field("bursts", bursts);
    d.field("shape", shape);
    d.field("colorOverLifetime", colorOverLifetime);
    d.field("sizeOverLifetime", sizeOverLifetime);
    d.field("collision", collision);
    d.Require("duration", duration >= kMinDuration && duration <= kMaxSeconds,
              Between(kMinDuration, kMaxSeconds, " s"));
    d.Require("maxParticles", maxParticles >= 0 && maxParticles <= kMaxCount, Between(0, kMaxCount));
    d.Require("simulationSpeed", simulationSpeed >= 0 && simulationSpeed <= kMaxSimulationSpeed,
              Between(0, kMaxSimulationSpeed));
    d.Require("rateOverTime", rateOverTime >= 0 && rateOverTime <= kMaxRate, Between(0, kMaxRate, " per s"));
    d.Require("rateOverDistance", rateOverDistance >= 0 && rateOverDistance <= kMaxRate,
              Between(0, kMaxRate, " per unit"));
    d.Require("startLifetime",
              startLifetime.min >= 0 && startLifetime.max >= 0 && startLifetime.min <= kMaxSeconds &&
                  startLifetime.max <= kMaxSeconds,
              Between(0, kMaxSeconds, " s"));
    if (LoadContext* ctx = d.context()) {
        // Every system of a load may fill up at once: their sum is what a frame must carry.
        if ((ctx->Spent().particles += maxParticles) > LoadContext::kMaxParticles)
            d.FailHere(
                fmt::format("more than {} particles in one load (the particle budget)", LoadContext::kMaxParticles));
    }
    d.method("Play", &ParticleSystem::Play);
    d.method("Clear", &ParticleSystem::Clear);
    d.method("Emit", &ParticleSystem::Emit);
}

std::span<ParticleSystem* const> ParticleSystem::All() {
    auto& l = LiveList();
    return {l.data(), l.size()};
}

void ParticleSystem::OnEnable() {
    if (!live_) {
        LiveList().push_back(this);
        live_ = true;
    }
    if (rng_ == 0) {
        rng_ = randomSeed ? randomSeed : gNextSeed;
        gNextSeed = gNextSeed * 1664525u + 1013904223u;
        if (rng_ == 0) rng_ = 1;
    }
    Reserve();
    if (playOnAwake) {
        playing_ = false;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    // A hidden system starts over when shown again (pooled effects replay on every spawn).
    playing_ = false;
    Clear();
    events_.clear();
    eventObjects_.clear();
    if (live_) {
        std::erase(LiveList(), this);
        live_ = false;
        ++gLiveEpoch;
    }
}

void ParticleSystem::Reserve() {
    size_t want = static_cast<size_t>(std::max(maxParticles, 0));
    if (particles_.size() < want) {
        // Grows only when the limit is raised: steady frames never allocate.
        particles_.resize(want);
        localPositions_.resize(want);
        localVelocities_.resize(want);
    }
}

float ParticleSystem::Random() {
    // xorshift32: cheap, and the same sequence every run for a given seed.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    emitCarry_ = 0;
    distanceCarry_ = 0;
    // The path starts where the emitter is at its first step: a jump before that is no travel.
    pathKnown_ = false;
    burstFired_.assign(bursts.size(), 0);
    // Bursts due at the start go out at once, as the system appears.
    for (size_t i = 0; i < bursts.size(); ++i) {
        const ParticleBurst& b = bursts[i];
        while (burstFired_[i] < std::max(b.cycles, 1) &&
               b.time + b.interval * static_cast<float>(burstFired_[i]) <= 0) {
            Emit(b.count);
            ++burstFired_[i];
        }
    }
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    playing_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { count_ = 0; }

bool ParticleSystem::isEmitting() const { return playing_ && (loop || time_ < duration); }

void ParticleSystem::Emit(int n) { EmitMany(n, {}, 0, 0); }

void ParticleSystem::EmitMany(int n, Vec3 path, float owedBefore, float owedOnPath) {
    if (n <= 0 || !gameObject) return;
    Reserve();
    const Transform& t = *transform;
    Mat4 toWorld = t.localToWorldMatrix();
    Quat rot = t.rotation();
    Vec3 scale = t.lossyScale();
    size_t cap = std::min(particles_.size(), static_cast<size_t>(std::max(maxParticles, 0)));
    for (int i = 0; i < n && count_ < cap; ++i) {
        // Along a path the i-th particle is due where the travelled distance reached its share:
        // evenly spaced, continuing the spacing of the last step.
        Vec3 shift;
        if (owedOnPath > 0) shift = path * (Clamp01((static_cast<float>(i + 1) - owedBefore) / owedOnPath) - 1.0f);
        EmitOne(toWorld, rot, scale, shift);
    }
}

void ParticleSystem::EmitAlongPath() {
    Vec3 to = transform->position();
    if (!pathKnown_) {
        pathFrom_ = to;
        pathKnown_ = true;
        return;
    }
    Vec3 path = to - pathFrom_;
    float owed = rateOverDistance * path.Length();
    float before = distanceCarry_;
    distanceCarry_ += owed;
    int n = static_cast<int>(distanceCarry_);
    distanceCarry_ -= static_cast<float>(n);
    EmitMany(n, path, before, owed);
    pathFrom_ = to;
}

void ParticleSystem::EmitOne(const Mat4& toWorld, const Quat& rotation, Vec3 scale, Vec3 shift) {
    // Position and direction in the system's local space.
    Vec3 pos, dir{0, 0, 1};
    auto randomUnit = [this] {
        float z = Random() * 2 - 1;
        float a = Random() * 2 * kPi;
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        return Vec3{r * std::cos(a), r * std::sin(a), z};
    };
    switch (shape.type) {
        case ParticleShapeType::Cone: {
            float a = Random() * 2 * kPi;
            float f = std::sqrt(Random());  // even over the disc
            Vec3 radial{std::cos(a), std::sin(a), 0};
            pos = radial * (f * shape.radius);
            float spread = Clamp(shape.angle, 0.0f, 90.0f) * kDeg2Rad;
            if (shape.radius > 1e-6f) {
                // Particles from the rim lean out by the full angle, those from the middle go straight.
                dir = RotateTowards({0, 0, 1}, radial, spread * f / (kPi / 2));
            } else {
                float c = 1 - Random() * (1 - std::cos(spread));
                float s = std::sqrt(std::max(0.0f, 1 - c * c));
                dir = {s * std::cos(a), s * std::sin(a), c};
            }
            break;
        }
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
            Vec3 u = randomUnit();
            if (shape.type == ParticleShapeType::Hemisphere) u.z = std::fabs(u.z);
            pos = u * (std::cbrt(Random()) * shape.radius);
            dir = u;
            break;
        }
        case ParticleShapeType::Box:
            pos = {(Random() - 0.5f) * shape.boxSize.x, (Random() - 0.5f) * shape.boxSize.y,
                   (Random() - 0.5f) * shape.boxSize.z};
            break;
        case ParticleShapeType::Point:
            break;
    }
    if (shape.randomDirection) dir = randomUnit();

    Particle& p = particles_[count_];
    float speed = startSpeed.At(Random());
    p.lifetime = std::max(startLifetime.At(Random()), 1e-4f);
    p.age = 0;
    p.startSize = startSize.At(Random());
    p.size = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.start : 1.0f);
    p.startColor = startColor;
    p.color = startColor;
    if (colorOverLifetime.enabled)
        p.color = {startColor.r * colorOverLifetime.start.r, startColor.g * colorOverLifetime.start.g,
                   startColor.b * colorOverLifetime.start.b, startColor.a * colorOverLifetime.start.a};
    Vec3 localVel = dir * speed;
    // Local-space particles keep their own coordinates (before the object's scale, which the
    // matrix applies), world-space ones only world ones.
    localPositions_[count_] = pos;
    localVelocities_[count_] = Vec3{localVel.x / (std::fabs(scale.x) > 1e-6f ? scale.x : 1.0f),
                                    localVel.y / (std::fabs(scale.y) > 1e-6f ? scale.y : 1.0f),
                                    localVel.z / (std::fabs(scale.z) > 1e-6f ? scale.z : 1.0f)};
    p.position = toWorld.MultiplyPoint3x4(pos) + shift;
    p.velocity = rotation * localVel;
    ++count_;
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0) || !gameObject) return;
    events_.clear();
    eventObjects_.clear();
    hitObjects_.clear();
    const Transform& t = *transform;
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    Mat4 toWorld = t.localToWorldMatrix();
    Vec3 gravityWorld = Physics::gravity * gravityModifier;

    // A limit lowered at run time takes effect at once.
    count_ = std::min(count_, static_cast<size_t>(std::max(maxParticles, 0)));
    // Age out the dead, keeping the live ones packed at the front.
    for (size_t i = 0; i < count_;) {
        particles_[i].age += dt;
        if (particles_[i].age >= particles_[i].lifetime) {
            --count_;
            particles_[i] = particles_[count_];
            localPositions_[i] = localPositions_[count_];
            localVelocities_[i] = localVelocities_[count_];
        } else {
            ++i;
        }
    }

    // Move. Local-space particles move in the object's frame, which then carries them along;
    // collisions are always found in world space.
    Mat4 toLocal;
    Vec3 gravityLocal;
    if (local) {
        toLocal = toWorld.Inverse();
        gravityLocal = toLocal.MultiplyVector(gravityWorld);
    }
    bool collide = collision.enabled && count_ > 0;
    CastBatch& batch = SharedBatch();
    if (collide) {
        // One broadphase look-up for the whole system: the box around every particle's move.
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        float maxR = 0;
        for (size_t i = 0; i < count_; ++i) {
            const Particle& p = particles_[i];
            Vec3 a = p.position, b = p.position + (p.velocity + gravityWorld * dt) * dt;
            lo = {std::min(lo.x, std::min(a.x, b.x)), std::min(lo.y, std::min(a.y, b.y)),
                  std::min(lo.z, std::min(a.z, b.z))};
            hi = {std::max(hi.x, std::max(a.x, b.x)), std::max(hi.y, std::max(a.y, b.y)),
                  std::max(hi.z, std::max(a.z, b.z))};
            maxR = std::max(maxR, p.size);
        }
        float pad = maxR * 0.5f * std::max(collision.radiusScale, 0.0f) + 0.01f;
        collide = batch.Begin(lo - Vec3{pad, pad, pad}, hi + Vec3{pad, pad, pad}, collision.collidesWith);
    }

    for (size_t i = 0; i < count_;) {
        Particle& p = particles_[i];
        Vec3 from = p.position;
        if (local) {
            localVelocities_[i] += gravityLocal * dt;
            localPositions_[i] += localVelocities_[i] * dt;
            p.position = toWorld.MultiplyPoint3x4(localPositions_[i]);
            p.velocity = toWorld.MultiplyVector(localVelocities_[i]);
        } else {
            p.velocity += gravityWorld * dt;
            p.position += p.velocity * dt;
        }
        bool dead = false;
        RaycastHit hit;
        float radius = p.size * 0.5f * std::max(collision.radiusScale, 0.0f);
        if (collide && batch.Cast(from, p.position, radius, hit)) {
            Vec3 v = p.velocity;
            ParticleCollisionEvent ev;
            ev.intersection = hit.point;
            ev.normal = hit.normal;
            ev.velocity = v;
            ev.colliderComponent = hit.collider;
            events_.push_back(ev);
            eventObjects_.push_back(hit.collider->gameObject);
            // Stop at the contact, then bounce: the part of the speed into the surface comes
            // back scaled by `bounce`, and the whole speed loses `dampen`.
            Vec3 dir = p.position - from;
            float len = dir.Length();
            Vec3 at = len > 1e-7f ? from + dir * (hit.distance / len) : from;
            p.position = at + hit.normal * 1e-4f;
            float vn = Vec3::Dot(v, hit.normal);
            Vec3 out = vn < 0 ? v - hit.normal * (vn * (1 + collision.bounce)) : v;
            p.velocity = out * (1 - Clamp01(collision.dampen));
            p.age += p.lifetime * collision.lifetimeLoss;
            dead = p.age >= p.lifetime;
            if (local) {
                localPositions_[i] = toLocal.MultiplyPoint3x4(p.position);
                localVelocities_[i] = toLocal.MultiplyVector(p.velocity);
            }
        }
        if (dead) {
            --count_;
            particles_[i] = particles_[count_];
            localPositions_[i] = localPositions_[count_];
            localVelocities_[i] = localVelocities_[count_];
            continue;
        }
        float f = p.age / p.lifetime;
        if (sizeOverLifetime.enabled) p.size = p.startSize * Lerp(sizeOverLifetime.start, sizeOverLifetime.end, f);
        if (colorOverLifetime.enabled) {
            Color m = Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, f);
            p.color = {p.startColor.r * m.r, p.startColor.g * m.g, p.startColor.b * m.b, p.startColor.a * m.a};
        }
        ++i;
    }

    // Emission, after the move: new particles start where the emitter is now.
    if (playing_) {
        float before = time_;
        time_ += dt;
        float cycleEnd = loop ? time_ : std::min(time_, duration);
        if (loop || before < duration) {
            emitCarry_ += rateOverTime * (cycleEnd - before);
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            if (rateOverDistance > 0 && !local) EmitAlongPath();
            for (size_t b = 0; b < bursts.size(); ++b) {
                const ParticleBurst& burst = bursts[b];
                int cycles = std::max(burst.cycles, 1);
                while (burstFired_[b] < cycles &&
                       burst.time + burst.interval * static_cast<float>(burstFired_[b]) <= cycleEnd) {
                    Emit(burst.count);
                    ++burstFired_[b];
                }
            }
        }
        if (loop && duration > 0) {
            while (time_ >= duration) {
                time_ -= duration;
                std::fill(burstFired_.begin(), burstFired_.end(), 0);
                for (size_t b = 0; b < bursts.size(); ++b) {
                    const ParticleBurst& burst = bursts[b];
                    while (burstFired_[b] < std::max(burst.cycles, 1) &&
                           burst.time + burst.interval * static_cast<float>(burstFired_[b]) <= time_) {
                        Emit(burst.count);
                        ++burstFired_[b];
                    }
                }
            }
        } else if (!loop && time_ >= duration && count_ == 0) {
            playing_ = false;  // a one-shot that has run its course
        }
    }

    // The objects hit, each once, in the order first hit.
    for (size_t e = 0; e < eventObjects_.size(); ++e) {
        SceneObject* o = eventObjects_[e];
        bool seen = false;
        for (const HitObject& h : hitObjects_) seen |= h.object == o;
        if (!seen) hitObjects_.push_back({o, e});
    }
}

int ParticleSystem::GetCollisionEvents(SceneObject* other, std::vector<ParticleCollisionEvent>& out) const {
    out.clear();
    for (size_t e = 0; e < events_.size(); ++e)
        if (eventObjects_[e] == other) out.push_back(events_[e]);
    return static_cast<int>(out.size());
}

void ParticleSystem::RaiseCollisionCallbacks() {
    if (!collision.sendCollisionMessages || hitObjects_.empty()) return;
    auto send = [](SceneObject* target, SceneObject* other) {
        auto& comps = target->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->enabled() && !c->destroyed()) c->OnParticleCollision(other);
        }
    };
    // Both sides of a hit hear it if they were showing when it was raised: the system's handler
    // hiding the object it hit (a cut band) must not keep the news from that object.
    for (size_t h = 0; h < hitObjects_.size(); ++h) {
        SceneObject* hitObject = hitObjects_[h].object;
        bool mine = !gameObject->destroyed() && gameObject->activeInHierarchy();
        bool theirs = !hitObject->destroyed() && hitObject->activeInHierarchy();
        if (mine) send(gameObject, hitObject);
        if (theirs) send(hitObject, gameObject);
    }
}

void ParticleSystem::StepAll(float dt) {
    // A copy: systems may appear or go while callbacks run.
    static std::vector<ParticleSystem*> systems;
    systems.assign(LiveList().begin(), LiveList().end());
    // Colliders are brought up to date once for every system's collision look-ups; no game code
    // runs until the callbacks.
    bool autoSync = Physics::autoSyncTransforms;
    if (autoSync) Physics::SyncTransforms();
    Physics::autoSyncTransforms = false;
    uint64_t epoch = gLiveEpoch;
    auto stillLive = [&](ParticleSystem* ps) {
        if (epoch == gLiveEpoch) return true;
        auto& l = LiveList();
        return std::find(l.begin(), l.end(), ps) != l.end();
    };
    // Step all first, then call back, so every system's events of this frame are readable in
    // any callback.
    for (ParticleSystem* ps : systems) {
        if (!stillLive(ps)) continue;
        float step = dt * std::max(ps->simulationSpeed, 0.0f);
        ps->Simulate(step);
    }
    Physics::autoSyncTransforms = autoSync;
    for (ParticleSystem* ps : systems)
        if (stillLive(ps)) ps->RaiseCollisionCallbacks();
}

ENG_COMPONENT(ParticleSystem);

}  // namespace eng
