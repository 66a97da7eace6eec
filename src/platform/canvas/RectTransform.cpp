/*
 * Works out a rectangle's size, position and screen hit test from its anchors, pivot and size
 * delta. Sizes come from recursing up through the parents, while the position lives in the
 * Transform and is converted to and from an anchored position through AnchorReference. The layout
 * setters all go through SetLayout, which saves the anchored positions of the subtree, changes the
 * fields and writes the positions back.
 */
#include "platform/canvas/RectTransform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"

namespace gw {

namespace {

Vector2 Mul(Vector2 a, Vector2 b)
{
    return {a.x * b.x, a.y * b.y};
}

// Each axis has its own fraction, and nothing is clamped, so a pivot outside 0 to 1 extrapolates.
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t)
{
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// Anchored positions depend only on the sizes above them, never on positions, so they can be
// saved for a whole subtree, the sizes changed, and every one restored in any order.
void SaveAnchoredPositions(const GameObject& node, std::vector<std::pair<RectTransform*, Vector2>>& out)
{
    // An object without a rectangle adds no entry, but its children are still visited.
    if (auto* rect = node.GetComponent<RectTransform>()) out.emplace_back(rect, rect->AnchoredPosition());
    for (std::size_t i = 0; i < node.ChildCount(); ++i) SaveAnchoredPositions(*node.Child(i), out);
}

} // namespace

RectTransform* RectTransform::ParentRect() const
{
    const GameObject* parent = gameObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size() const
{
    const RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent ? parent->Size() : Vector2{};
    // In a parent 800 wide, anchors 0 and 1 with a sizeDelta of -20 give 780; with equal anchors
    // the parent's size drops out and sizeDelta is the size.
    return Mul(parentSize, anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::LocalRect() const
{
    const Vector2 size = Size();
    // The pivot is the local origin, so a pivot of (0.5, 0) on a size of 100 by 40 puts the
    // minimum corner at (-50, 0).
    const Vector2 min = Mul(pivot, size) * -1.0f;
    return {min.x, min.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const
{
    const RectTransform* parent = ParentRect();
    if (!parent) return {};
    const Rect parentRect = parent->LocalRect();
    // A parent 800 wide with a centred pivot spans -400 to 400; anchors at 1 put the reference at
    // 400, so a local x of 390 reads as an anchored -10.
    return parentRect.Min() + Mul(parentRect.Size(), Lerp(anchorMin, anchorMax, pivot));
}

Vector2 RectTransform::AnchoredPosition() const
{
    const Vector3 local = transform().LocalPosition();
    return Vector2{local.x, local.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 value)
{
    const Vector2 xy = AnchorReference() + value;
    const Vector3 local = transform().LocalPosition();
    // Layout sets only x and y; the local z is written back unchanged.
    transform().SetLocalPosition({xy.x, xy.y, local.z});
}

void RectTransform::SetLayout(Vector2 newAnchorMin, Vector2 newAnchorMax, Vector2 newPivot, Vector2 newSizeDelta)
{
    std::vector<std::pair<RectTransform*, Vector2>> saved;
    // Must run before the fields change: this element's reference point depends on its anchors and
    // pivot, and its children's on its size and pivot, so a later reading would give shifted
    // positions.
    SaveAnchoredPositions(gameObject(), saved);
    anchorMin = newAnchorMin;
    anchorMax = newAnchorMax;
    pivot = newPivot;
    sizeDelta = newSizeDelta;
    for (const auto& [rect, position] : saved) rect->SetAnchoredPosition(position);
}

void RectTransform::SetAnchorMin(Vector2 value)
{
    SetLayout(value, anchorMax, pivot, sizeDelta);
}

void RectTransform::SetAnchorMax(Vector2 value)
{
    SetLayout(anchorMin, value, pivot, sizeDelta);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    SetLayout(min, max, pivot, sizeDelta);
}

void RectTransform::SetPivot(Vector2 value)
{
    SetLayout(anchorMin, anchorMax, value, sizeDelta);
}

void RectTransform::SetSizeDelta(Vector2 value)
{
    SetLayout(anchorMin, anchorMax, pivot, value);
}

std::array<Vector3, 4> RectTransform::WorldCorners() const
{
    const Rect r = LocalRect();
    const Matrix4x4 toWorld = transform().LocalToWorldMatrix();
    return {toWorld.MultiplyPoint3x4({r.x, r.y, 0}), toWorld.MultiplyPoint3x4({r.x, r.y + r.height, 0}),
            toWorld.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0}),
            toWorld.MultiplyPoint3x4({r.x + r.width, r.y, 0})};
}

std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint)
{
    // The overlay is seen straight along world +z, so only the rectangle's x and y axes as they
    // land on the screen matter: solve origin + u * axisX + v * axisY = screenPoint for (u, v).
    const Matrix4x4 toWorld = rect.transform().LocalToWorldMatrix();
    const Vector3 origin = toWorld.MultiplyPoint3x4(Vector3::Zero());
    const Vector3 axisX = toWorld.MultiplyVector(Vector3::Right());
    const Vector3 axisY = toWorld.MultiplyVector(Vector3::Up());
    const float determinant = axisX.x * axisY.y - axisY.x * axisX.y;
    // The limit scales with the axis lengths, so a rectangle scaled evenly to 0.01 still solves
    // while nearly parallel axes do not.
    if (std::fabs(determinant) <= 1e-6f * axisX.Magnitude() * axisY.Magnitude() || determinant == 0) {
        return std::nullopt;
    }
    const float dx = screenPoint.x - origin.x;
    const float dy = screenPoint.y - origin.y;
    // Cramer's rule: axes (2, 0) and (0, 2) have determinant 4, so an offset of (10, 6) gives (5,
    // 3).
    return Vector2{(dx * axisY.y - axisY.x * dy) / determinant, (axisX.x * dy - dx * axisX.y) / determinant};
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint)
{
    const std::optional<Vector2> local = ScreenPointToLocalPointInRectangle(rect, screenPoint);
    // Compared in local space, where rotation and scale are already undone; a point that cannot be
    // solved counts as outside.
    return local && rect.LocalRect().Contains(*local);
}

} // namespace gw
