/*
 * Clones small object trees with Scene::Instantiate and compares copy and original. The first test
 * fills a behaviour with references into and out of its own subtree, then checks that the inner
 * ones were redirected to the copied objects and the outer ones left alone. The second checks
 * plain object state and the pose of a copy taken from under a moved parent.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/core/Scene.h"

using namespace gw;

namespace {

class Target : public Behaviour {
public:
    // A plain value, to show that ordinary fields are copied along with the references.
    int id = 0;
};

// Holds every shape of reference game code keeps: to objects, transforms and behaviours, single
// and in lists and map keys, inside and outside the cloned subtree.
class Holder : public Behaviour {
public:
    Ref<GameObject> childObject;
    Ref<Transform> ownTransform;
    Ref<Target> insideTarget;
    Ref<Target> outsideTarget;
    std::vector<Ref<Target>> listOfTargets;
    std::map<Ref<Target>, int> targetKeys;
};

} // namespace

TEST(Clone, ReferencesInsideTheSubtreePointToTheCopiesAndOutsideOnesStay)
{
    Scene scene;
    Target& outside = scene.CreateObject("controller").AddComponent<Target>();
    GameObject& original = scene.CreateObject("unit");
    GameObject& child = scene.CreateObject("weapon", &original);
    Target& inside = child.AddComponent<Target>();
    inside.id = 5;
    Holder& holder = original.AddComponent<Holder>();
    holder.childObject = child;
    holder.ownTransform = original.transform();
    holder.insideTarget = inside;
    // The controller lies outside the unit's tree, so the copy must share it rather than get one
    // of its own.
    holder.outsideTarget = outside;
    holder.listOfTargets = {inside, outside};
    holder.targetKeys = {{inside, 1}, {outside, 2}};

    // Cloning through a component copies its whole object with the child and hands back the
    // matching component of the copy.
    Holder& copy = scene.Instantiate(holder);
    GameObject& copyRoot = copy.gameObject();
    GameObject* copyChild = copyRoot.FindChild("weapon");
    ASSERT_NE(copyChild, nullptr);
    // Without this check, a clone that still shared the original child would pass the comparisons
    // below for the wrong reason.
    ASSERT_NE(copyChild, &child);
    Target* copyInside = copyChild->GetComponent<Target>();
    ASSERT_NE(copyInside, nullptr);

    EXPECT_EQ(copy.childObject.Get(), copyChild);
    EXPECT_EQ(copy.ownTransform.Get(), &copyRoot.transform());
    EXPECT_EQ(copy.insideTarget.Get(), copyInside);
    EXPECT_EQ(copyInside->id, 5);
    EXPECT_EQ(copy.outsideTarget.Get(), &outside);
    ASSERT_EQ(copy.listOfTargets.size(), 2u);
    EXPECT_EQ(copy.listOfTargets[0].Get(), copyInside);
    EXPECT_EQ(copy.listOfTargets[1].Get(), &outside);
    // at throws when the key is absent, so this also fails if the map kept the original's
    // reference as its key.
    EXPECT_EQ(copy.targetKeys.at(Ref<Target>(copyInside)), 1);
    EXPECT_EQ(copy.targetKeys.at(Ref<Target>(outside)), 2);

    // The original is untouched.
    EXPECT_EQ(holder.insideTarget.Get(), &inside);
    EXPECT_EQ(holder.childObject.Get(), &child);
}

TEST(Clone, KeepsActiveFlagsNamesLayersAndTheWorldPose)
{
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& original = scene.CreateObject("template", &parent);
    original.transform().SetLocalPosition({1, 2, 3});
    original.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    original.layer = layers::IgnoreRaycast;
    original.SetActive(false);
    scene.CreateObject("hiddenChild", &original).SetActive(false);

    GameObject& copy = scene.Instantiate(original);
    EXPECT_EQ(copy.Parent(), nullptr);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(copy.name, "template");
    EXPECT_EQ(copy.layer, layers::IgnoreRaycast);
    ASSERT_NE(copy.FindChild("hiddenChild"), nullptr);
    EXPECT_FALSE(copy.FindChild("hiddenChild")->ActiveSelf());
    const Vector3 p = copy.transform().Position();
    // The copy has no parent, so the world position 10 + 1 = 11 has to be carried over; copying
    // the local position alone would give 1.
    EXPECT_NEAR(p.x, 11, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, 3, 1e-5f);
    EXPECT_LT(Quaternion::Angle(copy.transform().Rotation(), original.transform().Rotation()), 0.01f);
}
