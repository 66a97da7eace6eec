#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Scene.h"

using namespace gw;

namespace {

class Open : public Behaviour {};
class Leaf final : public Open {};
class Apart final : public Behaviour {};
class Branch : public Open {};
class BranchLeaf final : public Branch {};

template <class T>
void ExpectAsDynamicCast(const std::vector<Component*>& components)
{
    for (Component* component : components) {
        EXPECT_EQ(detail::ComponentAs<T>(component), dynamic_cast<T*>(component)) << typeid(T).name();
    }
}

} // namespace

// Every component of a mixed object read as each final and open type: the lookups by type find
// what dynamic_cast finds, a final type only itself, an open one everything derived from it.
TEST(ComponentAs, FindsWhatDynamicCastFinds)
{
    Scene scene;
    GameObject& object = scene.CreateObject("mixed");
    std::vector<Component*> components{&object.transform(), &object.AddComponent<Open>(), &object.AddComponent<Leaf>(),
                                       &object.AddComponent<Apart>(), &object.AddComponent<Branch>(),
                                       &object.AddComponent<BranchLeaf>(), nullptr};
    ExpectAsDynamicCast<Open>(components);
    ExpectAsDynamicCast<Leaf>(components);
    ExpectAsDynamicCast<const Leaf>(components);
    ExpectAsDynamicCast<Apart>(components);
    ExpectAsDynamicCast<Branch>(components);
    ExpectAsDynamicCast<BranchLeaf>(components);
    ExpectAsDynamicCast<Transform>(components);

    EXPECT_EQ(object.GetComponent<Leaf>(), components[2]);
    EXPECT_EQ(object.GetComponent<Open>(), components[1]);
    EXPECT_EQ(object.GetComponents<Branch>(), (std::vector<Branch*>{static_cast<Branch*>(components[4]),
                                                                    static_cast<BranchLeaf*>(components[5])}));
}
