#include "contentgen/GltfWriter.h"
#include "contentgen/ModelCatalog.h"
#include "contentgen/Sounds.h"
#include "contentgen/Sprites.h"
#include "contentgen/WavWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace gw::gen;

TEST(Generator, TwoRunsGiveTheSameBytes)
{
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>()> make;
    };
    const SpriteInfo icon = [] {
        for (const SpriteInfo& s : Sprites())
            if (s.name == "icon_heavy") return s;
        return SpriteInfo{};
    }();
    const Case cases[] = {
        {"unit model", [] { return WriteGlb(BuildModel("human_archer").model); }},
        {"prop model", [] { return WriteGlb(BuildModel("banner").model); }},
        {"sound", [] { return WriteWav(BuildSound("sword_clash_2")); }},
        {"looping sound", [] { return WriteWav(BuildSound("fire_burn")); }},
        {"sprite", [icon] { return DrawSprite(icon).Png(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> first = c.make(), second = c.make();
        ASSERT_GT(first.size(), 100u);
        EXPECT_TRUE(first == second);
    }
}
