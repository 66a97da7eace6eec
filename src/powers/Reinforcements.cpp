// The three powers that bring free troops: the horn, the friendly archers and the elf archers; and
// the elf column's camera.
#include "battle/CanvasUI.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene3d/Camera.h"
#include "powers/ElfCameraCS.h"
#include "powers/Gate.h"
#include "units/Warrior.h"

namespace gw {

namespace {

constexpr double MarchWalkSeconds = 10;
constexpr char ArcherCameraState[] = "CamAnimGreenArcher";

// The markers of a group: the capsules on its object and its active descendants, in hierarchy
// order, without `skipped` (a single marker that may lie inside the group).
std::vector<CapsuleCollider*> GroupMarkers(const Ref<GameObject>& group, const CapsuleCollider* skipped)
{
    std::vector<CapsuleCollider*> markers;
    if (const GameObject* g = group.Get()) {
        for (CapsuleCollider* capsule : g->GetComponentsInChildren<CapsuleCollider>()) {
            if (capsule != skipped) markers.push_back(capsule);
        }
    }
    return markers;
}

// Sounds the horn once on the object's audio source; an object without one stays silent.
void SoundHorn(const GameObject* object, const std::shared_ptr<const AudioClip>& horn)
{
    AudioSource* source = object ? object->GetComponent<AudioSource>() : nullptr;
    if (source) source->PlayOneShot(horn);   // the source's own clip stays
}

// A reinforcement: a copy of `original` in the marker's pose, given its order before it is
// activated (so that its start-up sees it), then added to the player's roster.
template <class Order>
Warrior* StartUnit(CanvasUI& ui, const Ref<Warrior>& original, const Component* marker, const Order& order)
{
    const Warrior* source = original.Get();
    if (!source || !marker) return nullptr;
    Warrior& unit = ui.scene().Instantiate(*source);
    unit.transform().SetPositionAndRotation(marker->transform().Position(), marker->transform().Rotation());
    order(unit);
    unit.gameObject().SetActive(true);
    ui.listWarrior.emplace_back(unit);
    return &unit;
}

} // namespace

void CanvasUI::CreateFrendly()
{
    if (levelValue != 5 && levelValue != 6) return;
    const double now = Now();
    const auto hold = [now](Warrior& unit) { unit.WaitTime = now; };

    // The leader at his own marker, his troop at the others of the group.
    const CapsuleCollider* leaderMarker = mageCapsuleCastle.Get();
    Warrior* leader = StartUnit(*this, greenCalavaryMage, leaderMarker, hold);
    mageWarrior = leader;
    for (const CapsuleCollider* marker : GroupMarkers(frendlyCapsuleCastle, leaderMarker)) {
        StartUnit(*this, greenCalavary, marker, hold);
    }

    // A copy of the battle camera takes over the view and flies to the leader (the battle tick).
    if (Camera* battleCamera = GetCamera()) {
        Camera& flying = scene().Instantiate(*battleCamera);   // in the battle camera's pose
        cameraMagge = flying;
        battleCamera->gameObject().SetActive(false);
    }

    // The leader's horn; his hold order turns it into the battle music after it.
    if (AudioSource* music = leader ? leader->audioSourceMage.Get() : nullptr) {
        music->clip = clipHorn;
        music->loop = false;
        music->Play();
    }
}

void CanvasUI::CreateFrendlyArcher()
{
    if (levelValue == 1 || levelValue == 2) {
        // Posted on the wall walk, they are on the walls as an archer placed there is: melee orcs
        // cannot climb to them and would stand under the wall for ever chasing them, and from up
        // there they shoot over the parapet, not into the wall at orcs right below it.
        for (const CapsuleCollider* marker : GroupMarkers(frendlyCapsuleCastleArcher, mageCapsuleCastle.Get())) {
            StartUnit(*this, greenArcher, marker, [](Warrior& unit) { unit.SetOnGate(true); });
        }
        SoundHorn(tent.Get(), clipHorn);
        return;
    }
    if (levelValue != 10) return;

    const double now = Now();
    for (const CapsuleCollider* marker : GroupMarkers(frendlyArchersGreen, mageCapsuleCastle.Get())) {
        StartUnit(*this, greenArcher, marker, [now](Warrior& unit) {
            unit.WaitTime = now;
            // They face the other way from their markers.
            unit.transform().Rotate(Vector3::Up(), 180, Space::Self);
        });
    }
    // The gate of this stage (stage 5) sounds it.
    if (const Gate* gate = gates.size() > 5 ? gates[5].Get() : nullptr) SoundHorn(&gate->gameObject(), clipHorn);
    if (Camera* camera = animCameraGreenArcher.Get()) {
        if (Animator* animator = camera->GetComponent<Animator>()) animator->Play(ArcherCameraState);
        camera->SetEnabled(true);
        camera->gameObject().SetActive(true);
    }
}

void CanvasUI::CreateFrendlyElfArcher()
{
    if (levelValue != 0) return;

    // One walk order shared by the whole column: on until its z falls below the target's.
    auto target = std::make_shared<TargetForWalk>();
    if (const CapsuleCollider* where = targetCapsuleForElves.Get()) target->targetVector3 = where->transform().Position();
    target->isLess = true;
    target->posControlType = EPosControlType::zControl;
    target->isBreakTarget = false;
    const auto march = [&target](Warrior& unit) { unit.SetOnlyWalk(static_cast<float>(MarchWalkSeconds), target); };

    // The rider, whose own audio source plays the column's music.
    const CapsuleCollider* riderMarker = elfCalavaryCapsule.Get();
    elfCalavaryWarrior = StartUnit(*this, elfCalavary, riderMarker, [&march](Warrior& unit) {
        unit.audioSourceMage = unit.GetComponent<AudioSource>();
        march(unit);
    });

    // Archers at the other markers of the rider's group, heavy warriors at all of theirs.
    for (const CapsuleCollider* marker : GroupMarkers(frendlyCapsuleLevel0, riderMarker)) {
        StartUnit(*this, elfArcher, marker, march);
    }
    for (const CapsuleCollider* marker : GroupMarkers(frendlyCapsulesLevel0Heavy, nullptr)) {
        StartUnit(*this, elfHaevyWarrior, marker, march);
    }

    // The horn from the house, and the view to the elf camera.
    SoundHorn(house.Get(), clipHorn);
    StartElfArcherAnim();
}

void CanvasUI::StartElfArcherAnim()
{
    if (Camera* camera = elfCamera.Get()) camera->gameObject().SetActive(true);
    if (Camera* battleCamera = GetCamera()) battleCamera->gameObject().SetActive(false);
}

void ElfCameraCS::Start()
{
    animatorElfArcher = GetComponent<Animator>();
}

void ElfCameraCS::Update(float /*deltaSeconds*/)
{
    const Animator* animator = animatorElfArcher.Get();
    if (animator && animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) gameObject().SetActive(false);
}

} // namespace gw
