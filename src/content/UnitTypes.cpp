// The units' designer values. The rest of a unit (its clip player, controller, audio source, clip
// names and index ranges) is found or set by its own start-up.
#include "battle/CanvasUI.h"
#include "content/ContentReaders.h"
#include "content/ContentTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/BarBatch.h"
#include "platform/scene3d/Camera.h"
#include "units/Bow.h"
#include "units/EnemyWarrior.h"
#include "units/MageWarrior.h"
#include "units/UnitHealthBars.h"
#include "units/Warrior.h"

namespace gw {

void RegisterUnitTypes(TypeRegistry& types)
{
    // Not a type a file can add (it is abstract); its fields are inherited by both sides.
    types.Register<BaseWarrior>("BaseWarrior")
        .Field("speed", &BaseWarrior::speed)
        .Field("energy", &BaseWarrior::energy)
        .Field("hit", &BaseWarrior::hit)
        .Field("onlyWalkTimeSecond", &BaseWarrior::onlyWalkTimeSecond)
        .Setter("warriorFightType",
                [](BaseWarrior& w, const ContentValue& v, ContentContext&) {
                    w.warriorFightType = ReadEnum<EWarriorFightType>(
                        v, {{"Warrior", EWarriorFightType::Warrior}, {"Archer", EWarriorFightType::Archer}});
                })
        .Setter("warriorType",
                [](BaseWarrior& w, const ContentValue& v, ContentContext&) {
                    w.warriorType = ReadEnum<EWarriorType>(v, {{"Human", EWarriorType::Human}, {"Orc", EWarriorType::Orc}});
                })
        .Field("fightClip", &BaseWarrior::fightClip)
        .Field("deadClip", &BaseWarrior::deadClip)
        .Field("canvasUI", &BaseWarrior::canvasUI)
        .Field("bow", &BaseWarrior::bow);

    types.Register<Warrior>("Warrior")
        .Inherit<BaseWarrior>()
        .Field("mageCamera", &Warrior::mageCamera)
        .Field("audioSourceMage", &Warrior::audioSourceMage);

    types.Register<EnemyWarrior>("EnemyWarrior").Inherit<BaseWarrior>();

    types.Register<Bow>("Bow");
    types.Register<MageWarrior>("MageWarrior")
        .Field("canvasUI", &MageWarrior::canvasUI)
        .Field("tent", &MageWarrior::tent)
        .Field("camera", &MageWarrior::camera);

    types.Register<UnitHealthBars>("UnitHealthBars")
        .Field("canvasUI", &UnitHealthBars::canvasUI)
        .Field("bars", &UnitHealthBars::bars);
}

} // namespace gw
