#include <gtest/gtest.h>

#include "platform/core/Services.h"

namespace gw {
namespace {

struct Physics {};
struct Audio {};
struct DerivedAudio : Audio {};

// Two registries share the types' slots but never their entries: the desktop game and the
// headless runner each keep one per scene, and a test may hold both at once.
TEST(Services, EachRegistryKeepsItsOwnServicesByExactType)
{
    Physics physics;
    Audio audio;
    DerivedAudio derived;
    Services a;
    Services b;

    EXPECT_EQ(a.Get<Physics>(), nullptr);
    a.Set(&physics);
    b.Set<Audio>(&derived);
    EXPECT_EQ(a.Get<Physics>(), &physics);
    EXPECT_EQ(a.Get<Audio>(), nullptr);
    EXPECT_EQ(b.Get<Physics>(), nullptr);
    EXPECT_EQ(b.Get<Audio>(), &derived);
    EXPECT_EQ(b.Get<DerivedAudio>(), nullptr) << "a service is found by the type it was set as";

    a.Set(&audio);
    EXPECT_EQ(a.Get<const Audio>(), &audio) << "a const lookup names the same service";
    a.Set<Physics>(nullptr);
    EXPECT_EQ(a.Get<Physics>(), nullptr);
    EXPECT_EQ(a.Get<Audio>(), &audio);
    b.Set<DerivedAudio>(nullptr);
    EXPECT_EQ(b.Get<Audio>(), &derived) << "clearing a type never set leaves the others alone";
}

} // namespace
} // namespace gw
