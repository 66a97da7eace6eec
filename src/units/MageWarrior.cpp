// The mounted mage's ride and cast, and the release of the water that ends it.
#include "units/MageWarrior.h"

#include "battle/CanvasUI.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/Camera.h"

namespace gw {

namespace {

constexpr std::size_t StandingClip = 0;
constexpr std::size_t RidingClip = 2;
constexpr std::size_t CastingClip = 3;
constexpr float AtTentMeters = 7;            // closer than this, he casts
constexpr float RideMetersPerSecond = 5;
constexpr double CastSeconds = 4;
constexpr double LingerSeconds = 10;         // after the cast, then his object goes
constexpr double FallingRockSeconds = 15;    // a released dam rock lasts this long

} // namespace

// Collects the clip names in the player's own order, so the clip constants above index this list
// directly. Without a player the list stays empty and PlayClip does nothing.
void MageWarrior::Start()
{
    anim = GetComponent<Animation>();
    m_CharacterController = GetComponent<CharacterController>();
    if (const Animation* player = anim.Get()) {
        for (const auto& clip : player->Clips()) listAnimName.push_back(clip->name);
    }
}

void MageWarrior::Tick(float deltaSeconds)
{
    // Tested before the tent and the timer, so the water is released once at most and he keeps
    // standing even if the tent is gone by then.
    if (isBrock) {
        PlayClip(StandingClip);
        return;
    }
    const GameObject* destination = tent.Get();
    if (!destination) return;
    Transform& t = transform();
    // The height difference counts too: the 7 metres are measured in space, and his heading tilts
    // up or down with it while he rides.
    const Vector3 toTent = destination->transform().Position() - t.Position();

    if (toTent.Magnitude() >= AtTentMeters) {
        PlayClip(RidingClip);
        t.SetRotation(Quaternion::LookRotation(toTent, Vector3::Up()));
        if (CharacterController* controller = m_CharacterController.Get()) {
            controller->Move(t.Forward() * (deltaSeconds * RideMetersPerSecond));
        }
        return;
    }

    const double now = scene().GetClock().Now();
    // Set on the first tick within reach and never reset: a cast begun at 20.0 s releases on the
    // first tick at or after 24.0 s on which he is within reach.
    if (!fightTime) {
        fightTime = now;
    } else if (now - *fightTime >= CastSeconds) {
        isBrock = true;
        if (CanvasUI* ui = canvasUI.Get()) ui->MageWaterFall();
        if (Camera* own = camera.Get()) own->gameObject().SetActive(false);
        scene().Destroy(gameObject(), LingerSeconds);
    }
    PlayClip(CastingClip);
}

void MageWarrior::PlayClip(std::size_t index)
{
    Animation* player = anim.Get();
    if (player && index < listAnimName.size()) player->Play(listAnimName[index]);
}

void CanvasUI::MageWaterFall()
{
    if (GameObject* tentObject = tentLevel8.Get()) tentObject->SetActive(false);
    // The list is emptied by the next battle set-up, not here.
    for (const Ref<GameObject>& rock : listCloneRocks) {
        // Rocks already destroyed leave empty references in the list.
        GameObject* r = rock.Get();
        if (!r) continue;
        // No longer kinematic, the rock is moved by the physics and can fall.
        if (Rigidbody* body = r->GetComponent<Rigidbody>()) body->isKinematic = false;
        scene().Destroy(*r, FallingRockSeconds);
    }
    if (GameObject* waterfall = waterFallLevel8.Get()) {
        waterfall->SetActive(true);
        AudioSource* sound = waterfall->GetComponent<AudioSource>();
        // A sound already running is left alone rather than started over.
        if (sound && !sound->IsPlaying()) sound->Play();
    }
    if (GameObject* water = waterDynamicLevel8.Get()) water->SetActive(true);
}

} // namespace gw
