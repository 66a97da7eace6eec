// The camera joystick: the drag into a command, and the command into the stage camera's move.
#include "powers/Joystick.h"

#include <algorithm>

#include "battle/CanvasUI.h"
#include "battle/LevelTable.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameSpeed.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene3d/Camera.h"

namespace gw {

namespace {

constexpr int FirstVerticalLevel = 7;         // levels 7 to 12 push the knob up and down
constexpr float CommandStart = 1;             // the command's size when a push begins
constexpr float CommandRamp = 0.03f;          // added per drag notification while pushing one way
constexpr float CommandLimit = 5;

// World units per second per unit of command; degrees per second for the orbit.
constexpr float SlideSpeed = 30;
constexpr float SlideDriftForward = -0.2f * SlideSpeed;   // stage 0 drifts in depth ...
constexpr float SlideDriftUp = 0.1f * SlideSpeed;         // ... and in height as it slides
constexpr float OrbitDegreesPerSecond = 30;
constexpr float CoastSpeed = 20;

} // namespace

void Joystick::Start()
{
    if (const Image* knob = imgMove.Get()) v3imgMovePosition = knob->transform().Position();
}

void Joystick::OnDrag(const PointerEvent& event)
{
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const std::optional<Vector2> local = ScreenPointToLocalPointInRectangle(*rect, event.position);
    if (!local) return;
    const CanvasUI* ui = canvasUI.Get();
    const bool vertical = ui && ui->level() >= FirstVerticalLevel;
    const float c = vertical ? local->y : local->x;

    // The knob travels along the one axis, within half the element's size of its centre. The size is
    // in the element's own units and the travel in world (screen) units: the same at a canvas scale
    // of 1.
    if (Image* knob = imgMove.Get()) {
        const std::size_t axis = vertical ? 1 : 0;
        const float centre = transform().Position()[axis];
        const float half = (vertical ? rect->Size().y : rect->Size().x) * 0.5f;
        Vector3 position = knob->transform().Position();
        float moved = position[axis] + c;
        if (c > 0 && moved > centre + half) moved = centre + half;
        if (c <= 0 && moved < centre - half) moved = centre - half;
        position[axis] = moved;
        knob->transform().SetPosition(position);
    }

    const bool rampUp = vertical ? c > 0 : c <= 0;
    if (rampUp) {
        moveZ = moveZ > 0 ? std::min(moveZ + CommandRamp, CommandLimit) : CommandStart;
    } else {
        moveZ = moveZ < 0 ? std::max(moveZ - CommandRamp, -CommandLimit) : -CommandStart;
    }
}

void Joystick::OnPointerUp(const PointerEvent& /*event*/)
{
    if (Image* knob = imgMove.Get()) knob->transform().SetPosition(v3imgMovePosition);
    moveZ = 0;
}

void Joystick::Tick(float gameDt)
{
    const CanvasUI* ui = canvasUI.Get();
    if (!ui || moveZ == 0) return;
    // The camera follows the player's hand, not the battle's clock: a faster game ticks this more
    // often per shown frame, and each tick moves it by its share, so it pans alike at every speed.
    const GameSpeed* speed = scene().services.Get<GameSpeed>();
    const float dt = speed ? gameDt / static_cast<float>(speed->Current()) : gameDt;
    Camera* camera = ui->GetCamera();
    const CapsuleCollider* endMarker = ui->GetCapsuleCollider();
    if (!camera || !endMarker) return;
    Transform& cam = camera->transform();
    const Vector3 start = ui->GetCameraPosition();
    const Vector3 end = endMarker->transform().Position();
    const Vector3 right = transform().Right();
    const Vector3 forward = transform().Forward();
    const Vector3 up = transform().Up();

    switch (StageIndex(ui->level())) {
    case 0: {
        // A slide along x between the start and the end marker, drifting in depth and height. Past
        // the end it stays at the end's x with the height and depth it had before this step.
        const Vector3 before = cam.Position();
        cam.Translate(right * (-SlideSpeed * moveZ * dt), Space::World);
        cam.Translate(forward * (SlideDriftForward * moveZ * dt), Space::World);
        cam.Translate(up * (SlideDriftUp * moveZ * dt), Space::World);
        const Vector3 now = cam.Position();
        if (now.x < start.x) {
            cam.SetPosition(start);
        } else if (now.x > end.x) {
            cam.SetPosition({end.x, before.y, before.z});
        }
        break;
    }
    case 1: {
        // An orbit about the end marker at a fixed speed: only the command's sign counts.
        const float degrees = OrbitDegreesPerSecond * dt * (moveZ > 0 ? 1.0f : -1.0f);
        cam.RotateAround(end, Vector3::Up(), degrees);
        cam.LookAt(end);
        break;
    }
    case 2: {
        // A slide along the camera's own right axis. The guard reads z, so it bounds the travel only
        // for a camera looking along +x; the step that crosses a limit is still taken.
        const float z = cam.Position().z;
        const bool allowed = moveZ < 0 ? z >= start.z : z <= end.z;
        if (allowed) cam.Translate(right * (-SlideSpeed * moveZ * dt), Space::Self);
        break;
    }
    case 3:
    case 4:
    case 6: {
        cam.Translate(forward * (moveZ * dt * SlideSpeed), Space::World);
        const Vector3 now = cam.Position();
        if (now.z < start.z) {
            cam.SetPosition(start);
        } else if (now.z > end.z) {
            cam.SetPosition({now.x, now.y, end.z});
        }
        break;
    }
    case 5: {
        cam.Translate(right * (moveZ * dt * CoastSpeed), Space::World);
        const Vector3 now = cam.Position();
        if (now.x < start.x) {
            cam.SetPosition(start);
        } else if (now.x > end.x) {
            cam.SetPosition({end.x, now.y, now.z});
        }
        break;
    }
    default:
        break;
    }
}

} // namespace gw
