/*
 * Maps prop names to the functions that build them. PropNames and BuildProp both read one table,
 * so a prop listed there can be both enumerated and built, and one left out can be neither. A
 * builder runs only when BuildProp asks for its prop.
 */
#include "contentgen/Props.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace gw::gen {

namespace {

const std::vector<std::pair<std::string, std::function<Model()>>>& Table()
{
    // Filled on the first call and constant afterwards, so the returned reference stays valid.
    // Names must be unique, because BuildProp stops at the first match.
    static const std::vector<std::pair<std::string, std::function<Model()>>> table{
        {"arrow", Arrow},           {"castle_wall", CastleWall}, {"castle_gate", CastleGate}, {"tower", Tower},
        {"keep", Keep},             {"tent", Tent},              {"house", House},            {"rock_small", RockSmall},
        {"rock_large", RockLarge},  {"boulder", Boulder},        {"dam", Dam},                {"dam_log", DamLog},
        {"dam_stone", DamStone},    {"tree_pine", TreePine},     {"tree_oak", TreeOak},       {"bush", Bush},
        {"fence", Fence},           {"banner", Banner},          {"horn", Horn},              {"fire_brazier", FireBrazier},
        {"flame", Flame},           {"waterfall", Waterfall},    {"water_plane", WaterPlane},
        {"side_mark_ours", SideMarkOurs}, {"side_mark_theirs", SideMarkTheirs},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& PropNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        // Keeps the table's order.
        for (const auto& [name, build] : Table()) out.push_back(name);
        return out;
    }();
    return names;
}

Model BuildProp(const std::string& name)
{
    for (const auto& [n, build] : Table())
        if (n == name) return build();
    throw std::logic_error("no prop named " + name);
}

}  // namespace gw::gen
