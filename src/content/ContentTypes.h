#pragma once
// Every component type a scene file may name, with the fields designers fill in (named exactly as
// the code's fields), registered by the folder that owns the type. A type that does not exist yet
// is added to its folder's function when it lands; a field of a type that exists but is not yet
// written (an arrow template's `bow`, for one) likewise.

namespace gw {

class TypeRegistry;

void RegisterPlatformTypes(TypeRegistry& types);   // cameras, lights, canvas widgets, colliders, audio
void RegisterBattleTypes(TypeRegistry& types);     // CanvasUI
void RegisterUnitTypes(TypeRegistry& types);       // BaseWarrior, Warrior, EnemyWarrior, MageWarrior
void RegisterPowerTypes(TypeRegistry& types);      // markers, unit buttons, tutorial hands, boulders
void RegisterLinkTypes(TypeRegistry& types);       // PanelNewGame, PnlTRX
void RegisterAdTypes(TypeRegistry& types);         // RewardedVideoService, PanelAd
void RegisterContentTypes(TypeRegistry& types);    // terrain, shapes, click bindings, placement aids

// All of the above, platform first (game types inherit nothing from it, but a registry reads best
// in layer order).
void RegisterAllTypes(TypeRegistry& types);

} // namespace gw
