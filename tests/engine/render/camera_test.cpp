// Cameras without a GL context: projections both ways, rays, the main camera, virtual cameras.
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/World.h"
#include "engine/render/VirtualCamera.h"

using namespace eng;

namespace {

// Removes the part of the offset that runs along the ray, so the length left is the perpendicular
// distance. This holds only for a direction of unit length. The ray counts as an endless line
// here: a point behind the origin can also give zero, so callers check the side themselves.
float DistanceToRay(Vec3 p, const Ray& r) {
    Vec3 d = p - r.origin;
    return (d - r.direction * Vec3::Dot(d, r.direction)).Length();
}

// Filled by position in the brace lists below, so the field order matters. Angles are in degrees
// and the size is in pixels.
struct Pose {
    Vec3 position;
    Vec3 euler;
    float fov;
    int width, height;
};

}  // namespace

class CameraTest : public RenderTest {
protected:
    // Needs Boot() first, since the world belongs to the engine. The screen size it writes is
    // global and outlives the camera; TearDown puts it back for the next test.
    Camera* MakeCamera(const Pose& p) {
        Screen::width = p.width;
        Screen::height = p.height;
        SceneObject* o = world().Create("cam");
        o->transform.SetPosition(p.position);
        o->transform.SetEulerAngles(p.euler);
        auto* c = o->AddComponent<Camera>();
        c->fieldOfView = p.fov;
        return c;
    }
};

TEST_F(CameraTest, WorldToScreenAndBackAreInverseAndRaysHitTheProjectedPoint) {
    Boot();
    const Pose poses[] = {
        {{0, 2.9f, -6.6f}, {17, 0, 0}, 50, 540, 960},
        {{3, 1, 4}, {-20, 215, 10}, 35, 1080, 1920},
        {{-2, 8, 0}, {80, 45, 0}, 70, 1536, 2048},
        {{0, 0, 0}, {0, 0, 0}, 90, 960, 540},
    };
    for (const Pose& pose : poses) {
        Camera* cam = MakeCamera(pose);
        // The view matrix stands on the right so that it applies first: world to camera space,
        // then projection.
        Mat4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
        Vec3 camPos = cam->transform->position(), fwd = cam->transform->forward();
        // x and y run from -1 to 1 across the view and are mapped to the viewport's 0 to 1: -0.8
        // becomes 0.1 and 0.6 becomes 0.8.
        for (float x : {-0.8f, 0.0f, 0.6f})
            for (float y : {-0.7f, 0.1f, 0.9f})
                for (float dist : {0.5f, 5.0f, 40.0f}) {
                    // A point inside the view at `dist` in front.
                    Vec3 p = cam->ViewportToWorldPoint({0.5f + 0.5f * x, 0.5f + 0.5f * y, dist});
                    Vec3 s = cam->WorldToScreenPoint(p);
                    // Float error grows with distance, so the tolerance does too: 0.04 at a
                    // distance of 40.
                    EXPECT_NEAR(s.z, dist, 1e-3f * dist);
                    // Depth is measured along the forward axis, not as the straight distance to
                    // the camera, which is longer for points off the centre.
                    EXPECT_NEAR(s.z, Vec3::Dot(p - camPos, fwd), 1e-3f * dist);
                    Vec3 back = cam->ScreenToWorldPoint(s);
                    EXPECT_LT(Vec3::Distance(back, p), 2e-4f * dist);
                    Ray ray = cam->ScreenPointToRay(Vec2{s.x, s.y});
                    EXPECT_LT(DistanceToRay(p, ray), 2e-4f * dist);
                    EXPECT_GT(Vec3::Dot(p - ray.origin, ray.direction), 0.0f);
                    // Rays start on the near plane rather than at the camera, so the depth of the
                    // origin is the same for every pixel.
                    EXPECT_NEAR(Vec3::Dot(ray.origin - camPos, fwd), cam->nearClipPlane, 1e-4f);
                    // The drawing matrices put the point on the same pixel.
                    Vec3 ndc = viewProj.MultiplyPoint(p);
                    // Maps -1 to 1 onto pixels: an x of -0.8 on a 540 wide screen gives 0.1 * 540
                    // = 54.
                    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * static_cast<float>(pose.width), s.x, 0.05f);
                    EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * static_cast<float>(pose.height), s.y, 0.05f);
                }
        // No frame runs between poses, so the camera is removed at once and the next pose starts
        // without it.
        world().DestroyImmediate(cam->gameObject);
    }
}

TEST_F(CameraTest, ScreenEdgesFollowTheVerticalFieldOfViewAndTheAspect) {
    Boot();
    Camera* cam = MakeCamera({{0, 0, 0}, {0, 0, 0}, 60, 1080, 1920});
    EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-6f);
    // Half of the 60 degree vertical angle. At depth 10 the view reaches 10 * 0.577 = 5.77 up, and
    // 5.77 * 0.5625 = 3.25 sideways.
    float t = std::tan(30 * kDeg2Rad);
    Vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_NEAR(centre.y, 960, 1e-3f);
    Vec3 top = cam->WorldToScreenPoint({0, 10 * t, 10});
    EXPECT_NEAR(top.y, 1920, 0.01f);
    Vec3 right = cam->WorldToScreenPoint({10 * t * 0.5625f, 0, 10});
    EXPECT_NEAR(right.x, 1080, 0.01f);
    // Origin bottom left: a point below and left lands there.
    Vec3 corner = cam->WorldToScreenPoint({-10 * t * 0.5625f, -10 * t, 10});
    EXPECT_NEAR(corner.x, 0, 0.01f);
    EXPECT_NEAR(corner.y, 0, 0.01f);
    // A point behind the camera reports a negative depth.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraElseTheFirst) {
    Boot();
    EXPECT_EQ(Camera::main(), nullptr);
    ASSERT_TRUE(Load("Cams", R"({"objects": [
        {"name": "Side", "components": [{"type": "Camera", "depth": 1, "backgroundColor": "#102030"}]},
        {"name": "Game", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 42}]},
        {"name": "Other", "tag": "MainCamera", "components": [{"type": "Camera"}]}
    ]})"));
    Camera* game = world().Find("Game")->GetComponent<Camera>();
    Camera* side = world().Find("Side")->GetComponent<Camera>();
    EXPECT_EQ(Camera::main(), game);
    // main works as a call, through an arrow and as a plain pointer; all three must reach the same
    // camera.
    EXPECT_FLOAT_EQ(Camera::main->fieldOfView, 42);
    Camera* asPointer = Camera::main;
    EXPECT_EQ(asPointer, game);
    // Takes the candidates away one by one: with Game off the next tagged camera wins, and with
    // Other inactive too only the untagged Side is left.
    game->SetEnabled(false);
    EXPECT_EQ(Camera::main(), world().Find("Other")->GetComponent<Camera>());
    world().Find("Other")->SetActive(false);
    EXPECT_EQ(Camera::main(), side);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

class VirtualCameraTest : public RenderTest {
protected:
    // The order matters: the base writes the empty scene, Boot() makes the engine, and only then
    // can a scene load. A failed load here keeps the test body from running.
    void SetUp() override {
        RenderTest::SetUp();
        Boot();
        ASSERT_TRUE(Load("Rig", R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20], "components": [{"type": "Camera"}]},
            {"name": "Target", "position": [0, 1, 0]},
            {"name": "Wide", "position": [0, 5, -10], "rotation": [20, 0, 0],
             "components": [{"type": "VirtualCamera", "Priority": 10, "fieldOfView": 50, "blendTime": 0.5}]},
            {"name": "Close", "position": [2, 2, -3],
             "components": [{"type": "VirtualCamera", "Priority": 20, "fieldOfView": 35, "LookAt": "Target", "blendTime": 0.5}]}
        ]})"));
        cam = Camera::main();
        wide = world().Find("Wide")->GetComponent<VirtualCamera>();
        close = world().Find("Close")->GetComponent<VirtualCamera>();
    }
    Camera* cam = nullptr;
    VirtualCamera* wide = nullptr;
    VirtualCamera* close = nullptr;
};

TEST_F(VirtualCameraTest, TheHighestPriorityDrivesTheCameraAndASwitchBlends) {
    Frames(1);
    // The first live camera takes over at once.
    EXPECT_EQ(VirtualCamera::Live(), close);
    EXPECT_LT(Vec3::Distance(cam->transform->position(), {2, 2, -3}), 1e-5f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 35);
    // Close has no rotation in the scene, so this direction can only come from its LookAt target.
    Vec3 toTarget = (Vec3{0, 1, 0} - Vec3{2, 2, -3}).Normalized();
    EXPECT_GT(Vec3::Dot(cam->transform->forward(), toTarget), 0.9999f);

    close->gameObject->SetActive(false);
    Frames(1);
    EXPECT_EQ(VirtualCamera::Live(), wide);
    EXPECT_TRUE(VirtualCamera::isBlending());
    Vec3 midway = cam->transform->position();
    EXPECT_GT(Vec3::Distance(midway, {0, 5, -10}), 1.0f);  // on its way, not there
    EXPECT_GT(cam->fieldOfView, 35);
    EXPECT_LT(cam->fieldOfView, 50);
    // 45 frames plus one, after the one already run, must cover the half second blend. A shorter
    // time step per frame would need more.
    Frames(static_cast<int>(0.5f * 90) + 1);
    EXPECT_FALSE(VirtualCamera::isBlending());
    EXPECT_LT(Vec3::Distance(cam->transform->position(), {0, 5, -10}), 1e-4f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
    EXPECT_LT(Quat::Angle(cam->transform->rotation(), Quat::Euler(20, 0, 0)), 0.05f);
}

TEST_F(VirtualCameraTest, OnlyOneIsLiveAndATieGoesToTheOneEnabledLast) {
    wide->Priority = 20;
    Frames(1);
    EXPECT_EQ(VirtualCamera::Live(), close);  // enabled after Wide
    // Switching off and on again makes Wide the last one enabled. No frame runs before the check,
    // so Live() has to reflect it immediately.
    wide->SetEnabled(false);
    wide->SetEnabled(true);
    EXPECT_EQ(VirtualCamera::Live(), wide);
    int live = 0;
    for (VirtualCamera* v : VirtualCamera::All()) live += v->isLive() ? 1 : 0;
    EXPECT_EQ(live, 1);
}

TEST_F(VirtualCameraTest, FollowKeepsTheOffsetAndLookAtKeepsTheTargetInView) {
    SceneObject* target = world().Find("Target");
    close->Follow = &target->transform;
    close->followOffset = {0, 3, -6};
    for (int i = 0; i < 30; ++i) {
        // The target moves before the frame runs, and the camera must have caught up within that
        // same frame: any lag or damping would break the tight tolerance.
        target->transform.SetPosition({i * 0.2f, 1, i * 0.1f});
        Frames(1);
        Vec3 t = target->transform.position();
        ASSERT_LT(Vec3::Distance(cam->transform->position(), t + Vec3{0, 3, -6}), 1e-4f);
        // The middle of the viewport is (0.5, 0.5), where a camera aimed straight at the target
        // shows it.
        Vec3 s = cam->WorldToViewportPoint(t);
        ASSERT_NEAR(s.x, 0.5f, 1e-4f);
        ASSERT_NEAR(s.y, 0.5f, 1e-4f);
    }
    // A target that goes away is let go; the camera stays where it was.
    Vec3 last = cam->transform->position();
    // Follow was set in code and LookAt by the scene; both must be cleared, or they would point at
    // a destroyed object. The camera rests at the last target position plus the offset: (5.8, 1,
    // 2.9) + (0, 3, -6) = (5.8, 4, -3.1).
    world().Destroy(target);
    Frames(3);
    EXPECT_EQ(close->Follow, nullptr);
    EXPECT_EQ(close->LookAt, nullptr);
    EXPECT_LT(Vec3::Distance(cam->transform->position(), last), 1e-5f);
}
