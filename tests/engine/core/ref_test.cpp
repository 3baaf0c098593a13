/*
 * Checks that a Ref stops giving out its object as soon as that object, its component or its whole
 * world is on the way out. The tests boot a world, take a Ref beside the raw pointer, destroy
 * something and run a frame, comparing the Ref with the raw pointer or null. The last two tests
 * hold type lookup and ChildAt to similar rules: no dying objects, and null instead of a bad
 * index.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/SceneObject.h"

using namespace eng;

namespace {

class References : public EngineTest {};

TEST_F(References, ClearOnceTheObjectIsQueuedForDestructionAndStayClearAfter) {
    Boot();
    SceneObject* o = world().Create("Piece");
    auto* probe = o->AddComponent<probe::Probe>();
    Ref<SceneObject> obj = o;
    Ref<probe::Probe> comp = probe;
    EXPECT_EQ(obj.get(), o);
    EXPECT_EQ(comp.get(), probe);
    world().Destroy(o);
    // Queued for the end of the frame: already as good as gone for anyone holding a reference.
    EXPECT_EQ(obj.get(), nullptr);
    EXPECT_EQ(comp.get(), nullptr);
    // The frame's end carries out the queued destruction, which frees the memory for the objects
    // made next.
    Frames(1);
    // A new object may take the freed memory; the reference must not see it.
    for (int i = 0; i < 16; ++i) world().Create("Other")->AddComponent<probe::Probe>();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
}

TEST_F(References, AComponentReferenceClearsWhenOnlyTheComponentGoes) {
    Boot();
    SceneObject* o = world().Create("Holder");
    auto* probe = o->AddComponent<probe::Probe>();
    Ref<probe::Probe> comp = probe;
    Ref<SceneObject> obj = o;
    // Only the component is destroyed, so the reference to its object must still answer after the
    // frame.
    world().Destroy(probe);
    Frames(1);
    EXPECT_EQ(comp.get(), nullptr);
    EXPECT_EQ(obj.get(), o);
}

TEST_F(References, ReferencesFromAnEarlierWorldReadNull) {
    Boot();
    Ref<SceneObject> old = world().Create("Old");
    Boot();  // a restarted game: a new world
    world().Create("New");
    EXPECT_EQ(old.get(), nullptr);
}

TEST_F(References, FindObjectOfTypeSkipsObjectsQueuedForDestruction) {
    Boot();
    SceneObject* older = world().Create("Older");
    older->AddComponent<probe::Probe>();
    auto* newer = world().Create("Newer")->AddComponent<probe::Probe>();
    world().Destroy(older);
    // Destroying the older object also takes its component out of the search, though no frame has
    // run yet.
    EXPECT_EQ(world().FindObjectOfType<probe::Probe>(), newer);
    EXPECT_EQ(world().FindObjectsOfType<probe::Probe>(true).size(), 1u);
}

TEST_F(References, ChildAtAnswersNullOutOfRangeAndForNoParent) {
    Boot();
    SceneObject* parent = world().Create("Parent");
    SceneObject* first = world().Create("First", &parent->transform);
    EXPECT_EQ(ChildAt(parent, 0), first);
    EXPECT_EQ(ChildAt(parent, 1), nullptr);
    // A negative index must give null too, not wrap round to a large unsigned one.
    EXPECT_EQ(ChildAt(parent, -1), nullptr);
    EXPECT_EQ(ChildAt(nullptr, 0), nullptr);
}

}  // namespace
