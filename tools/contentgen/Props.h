#pragma once
// Props and scenery, one model each, in metres with y up; the root node is named after the file.
// Walls face the enemy along +z. Props with moving parts (banner cloth, flames, foam) carry one
// looping clip; gate doors and dam pieces are nodes of their own so the scene can move them.

#include "contentgen/Model.h"

#include <string>
#include <vector>

namespace gw::gen {

const std::vector<std::string>& PropNames();
Model BuildProp(const std::string& name);

// Builders, by family.
Model Arrow();
Model CastleWall();
Model CastleGate();
Model Tower();
Model Keep();
Model Tent();
Model House();
Model RockSmall();
Model RockLarge();
Model Boulder();
Model Dam();
Model DamLog();
Model DamStone();
Model TreePine();
Model TreeOak();
Model Bush();
Model Fence();
Model Banner();
Model Horn();
Model FireBrazier();
Model Flame();
Model Waterfall();
Model WaterPlane();
// The flat marks of the two sides, laid under every unit.
Model SideMarkOurs();
Model SideMarkTheirs();

}  // namespace gw::gen
