#include "units/BaseWarrior.h"

#include <utility>

#include "battle/CanvasUI.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/FigureStandIn.h"
#include "units/Bow.h"

namespace gw {

namespace {

constexpr float ArcherDamageFactor = 3;
constexpr float FallGravityFactor = 3;
constexpr double CorpseSeconds = 3;        // a dead unit lies this long, then its object goes
constexpr double ArrowReleaseSeconds = 0.6;   // into the shooting clip
constexpr float ArrowSpeed = 30;           // world units per second
constexpr double ArrowLifeSeconds = 3;
constexpr int MostRecentSounds = 2;        // a sound starts only while at most this many started
                                           // within the last second

// Where the clips of a unit template are: indices into its clip list, by fighting style.
struct ClipLayout {
    int run, firstAttack, endAttack, firstDead, endDead;
};
constexpr ClipLayout ArcherLayout{2, 5, 5, 7, 8};
constexpr ClipLayout MeleeLayout{3, 6, 7, 9, 10};

const std::string NoClip;

} // namespace

void BaseWarrior::Demage(float value)
{
    demage = IsArcher() ? value * ArcherDamageFactor : value;
}

void BaseWarrior::SetOnlyWalk(float seconds, std::shared_ptr<TargetForWalk> order)
{
    targetForWalk = std::move(order);
    walkTime = Now();
    onlyWalkTimeSecond = seconds;
    isOnlyWalk = true;
}

void BaseWarrior::TakeComponentsAndClips()
{
    audioSource = GetComponent<AudioSource>();
    anim = GetComponent<Animation>();
    m_CharacterController = GetComponent<CharacterController>();
    if (const Animation* player = anim.Get()) {
        for (const auto& clip : player->Clips()) listAnimName.push_back(clip->name);
    }
    const ClipLayout& layout = IsArcher() ? ArcherLayout : MeleeLayout;
    runAnimName = ClipName(layout.run);
    firstAtttackIndex = layout.firstAttack;
    endAttacIndex = layout.endAttack;
    firstDeadIndex = layout.firstDead;
    endDeadIndex = layout.endDead;
}

const std::string& BaseWarrior::ClipName(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= listAnimName.size()) return NoClip;
    return listAnimName[static_cast<std::size_t>(index)];
}

void BaseWarrior::PlayClip(const std::string& name)
{
    if (Animation* player = anim.Get()) player->Play(name);
}

void BaseWarrior::FaceTowards(Vector3 point)
{
    Transform& t = transform();
    const Vector3 direction = point - t.Position();
    if (direction.SqrMagnitude() > 0) t.SetRotation(facing.Towards(direction));
}

void BaseWarrior::MoveBy(Vector3 motion)
{
    if (CharacterController* controller = m_CharacterController.Get()) controller->Move(motion);
}

void BaseWarrior::RunForward(float deltaSeconds)
{
    PlayClip(runAnimName);
    MoveBy(transform().Forward() * deltaSeconds * speed);
}

void BaseWarrior::Fall(float deltaSeconds)
{
    CharacterController* controller = m_CharacterController.Get();
    if (!controller || controller->IsGrounded()) return;
    const PhysicsWorld* physics = scene().services.Get<PhysicsWorld>();
    const Vector3 gravity = physics ? physics->Gravity() : PhysicsWorld::DefaultGravity;
    controller->Move(gravity * FallGravityFactor * deltaSeconds);
}

bool BaseWarrior::TakeDamageOrDie(CanvasUI& ui)
{
    if (energy <= 0) return false;
    if (demage > 0) {
        energy -= demage;
        demage = 0;
    }
    if (energy > 0) return true;
    Die(ui);
    return false;
}

void BaseWarrior::Die(CanvasUI& ui)
{
    if (deadAnimName.empty()) deadAnimName = ClipName(scene().random.Range(firstDeadIndex, endDeadIndex + 1));
    PlayClip(deadAnimName);
    // The figure far away stands as the unit stood; the fall is drawn from its parts.
    for (FigureStandIn* figure : gameObject().GetComponentsInChildren<FigureStandIn>(true)) figure->SetEnabled(false);
    ui.RemoveWarrior(this);
    // Nothing collides with the body or finds it by contact from now on.
    if (CharacterController* controller = m_CharacterController.Get()) {
        controller->radius = 0;
        controller->height = 0;
        controller->SetEnabled(false);
    }
    scene().Destroy(gameObject(), CorpseSeconds);
    if (!deadClip) return;
    if (AudioSource* source = audioSource.Get()) {
        source->Stop();
        source->clip = deadClip;
        source->Play();
    }
}

bool BaseWarrior::IsAttackRunning() const
{
    const Animation* player = anim.Get();
    return player && player->IsPlaying(previousAttackAnimName);
}

void BaseWarrior::StartAttack()
{
    previousAttackAnimName = ClipName(scene().random.Range(firstAtttackIndex, endAttacIndex + 1));
    PlayClip(previousAttackAnimName);
}

void BaseWarrior::Attack(BaseWarrior& target, CanvasUI& ui)
{
    if (!IsAttackRunning()) {
        StartAttack();
        if (IsArcher()) return;
        PlaySwordSound(ui);
        target.Demage(hit);
        return;
    }
    if (!IsArcher()) return;
    const Animation* player = anim.Get();
    if (player->Time(previousAttackAnimName) <= ArrowReleaseSeconds) {
        isFireArrow = false;
    } else if (!isFireArrow) {
        ReleaseArrow(target, ui);
    }
}

void BaseWarrior::PlaySwordSound(CanvasUI& ui)
{
    if (!fightClip || ui.GetSwordTime(*this) > MostRecentSounds) return;
    AudioSource* source = audioSource.Get();
    if (!source || source->IsPlaying()) return;
    source->clip = fightClip;
    source->Play();
    ui.AddswordTime(*this);
}

void BaseWarrior::ReleaseArrow(const BaseWarrior& target, CanvasUI& ui)
{
    // The sound, paced per side; the arrow flies either way.
    if (fightClip && ui.GetArrowTime(*this) <= MostRecentSounds) {
        if (AudioSource* source = audioSource.Get(); source && !source->IsPlaying()) {
            source->clip = fightClip;
            source->Play();
            ui.AddArrowTime(*this);
        }
    }
    // Once per shooting clip.
    isFireArrow = true;
    const Bow* original = bow.Get();
    if (!original) return;

    // Where the template is, aimed along the full vector to the target, then turned a
    // quarter clockwise about its own up so its right axis points back at the archer; the model
    // lies along x with its tip towards -x.
    const Vector3 from = transform().Position();
    Bow& arrow = scene().Instantiate(*original);
    Transform& pose = arrow.transform();
    pose.SetPositionAndRotation(original->transform().Position(),
                                Quaternion::LookRotation(target.transform().Position() - from, Vector3::Up()));
    arrow.SetWarriorType(*this);
    pose.Rotate(pose.Up(), 90, Space::World);
    arrow.gameObject().SetActive(true);

    // Straight at where the target stood; it does not follow.
    if (Rigidbody* body = arrow.gameObject().GetComponentInChildren<Rigidbody>()) {
        body->SetVelocity(pose.Right() * -ArrowSpeed);
    }
    scene().Destroy(arrow.gameObject(), ArrowLifeSeconds);
}

double BaseWarrior::Now() const
{
    return scene().GetClock().Now();
}

} // namespace gw
