#include "powers/PlacementPreview.h"

#include <algorithm>

#include "battle/CanvasUI.h"
#include "platform/canvas/CanvasInput.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Input.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/scene3d/Screen.h"
#include "units/Warrior.h"

namespace gw {

namespace {

constexpr const char* KindNames[CanvasUI::UnitKindCount] = {"Heavy warrior", "Archer", "Cavalry", "Elf warrior"};
constexpr float FigureAlpha = 0.5f;
constexpr float FigureGlow = 0.35f;         // of the tint, added after lighting so it reads in shade
constexpr float ReasonGapPixels = 34;       // between the figure's foot and its line
constexpr float ReasonPaddingPixels = 12;   // either side of the text inside its box
constexpr float GlyphWidthPerSize = 0.5f;   // the default font's mean advance, per unit of size

std::shared_ptr<const Material> Tinted(const std::shared_ptr<const Material>& source, Color tint)
{
    auto material = std::make_shared<Material>(source ? *source : Material{});
    material->baseColor = tint.WithAlpha(FigureAlpha);
    material->emissive = Vector3{tint.r, tint.g, tint.b} * FigureGlow;
    material->transparent = true;
    material->water = false;
    material->castsShadows = false;
    return material;
}

// The visible parts of `from` below `to`, with their local poses and tinted materials; nothing
// else (no colliders, no behaviours), so the figure neither takes taps nor acts.
void CopyVisibleParts(const GameObject& from, GameObject& to, Color tint)
{
    if (const MeshRenderer* source = from.GetComponent<MeshRenderer>()) {
        auto& renderer = to.AddComponent<MeshRenderer>();
        renderer.mesh = source->mesh;
        for (const auto& material : source->materials) renderer.materials.push_back(Tinted(material, tint));
        if (renderer.materials.empty()) renderer.materials.push_back(Tinted(nullptr, tint));
    }
    for (std::size_t i = 0; i < from.ChildCount(); ++i) {
        const GameObject* child = from.Child(i);
        if (!child->ActiveSelf()) continue;
        GameObject& copy = to.scene().CreateObject(child->name, &to);
        copy.transform().SetLocalPositionAndRotation(child->transform().LocalPosition(), child->transform().LocalRotation());
        copy.transform().SetLocalScale(child->transform().LocalScale());
        CopyVisibleParts(*child, copy, tint);
    }
}

} // namespace

std::string PlacementPreview::Reason(const Shown& shown, int kind)
{
    if (!shown.spot.marker) return "No unit can stand here";
    const auto k = static_cast<std::size_t>(std::clamp(kind, 0, CanvasUI::UnitKindCount - 1));
    switch (shown.verdict) {
    case PlacementVerdict::Place: return std::string(KindNames[k]) + ", " + std::to_string(CanvasUI::GoldCost[k]) + " gold";
    case PlacementVerdict::OnlyArchersThere: return "Archers stand on the towers and the gate";
    case PlacementVerdict::OnlyMeleeThere: return "Only melee here";
    case PlacementVerdict::NeedsGold: return "Needs " + std::to_string(CanvasUI::GoldCost[k]) + " gold";
    default: return {};
    }
}

std::optional<PlacementPreview::Shown> PlacementPreview::Look() const
{
    const CanvasUI* ui = canvasUI.Get();
    const Input* input = scene().services.Get<Input>();
    const CanvasInput* routing = scene().services.Get<CanvasInput>();
    const Screen* screen = scene().services.Get<Screen>();
    if (!ui || !input || !routing || !screen) return std::nullopt;
    // A press that began on the field is released there as a tap, wherever the finger is now; a
    // hovering mouse is over the field when a press there would be.
    const bool held = input->PointerHeld();
    if (!held && !input->PointerHovers()) return std::nullopt;
    const Vector2 routed = held ? input->PressPosition() : input->PointerPosition();
    if (routing->HitTest(routed).handler.Get() != ui) return std::nullopt;
    // The tap casts through the stage camera: a figure seen through another one would stand
    // somewhere else than where it is drawn.
    if (screen->CurrentCamera() != ui->GetCamera()) return std::nullopt;

    const std::optional<PlacementSpot> spot = ui->SpotAt(input->PointerPosition());
    if (!spot) return std::nullopt;
    Shown shown{*spot, PlacementVerdict::Place};
    if (spot->marker) {
        shown.verdict = ui->CheckPlacement(spot->isOnGate, spot->isNoArcher);
        if (shown.verdict != PlacementVerdict::Place && !IsRefusal(shown.verdict)) return std::nullopt;
    } else if (ui->result != EResult::Deafult) {
        return std::nullopt;
    }
    return shown;
}

void PlacementPreview::Update(float)
{
    showing = Look();
    const CanvasUI* ui = canvasUI.Get();
    if (!showing || !ui) {
        ShowFigure(nullptr);
        ShowReason({}, Color::Clear());
        return;
    }
    const bool places = showing->Places();
    GameObject* figure = Figure(ui->createWarriorIndex, places);
    if (figure) figure->transform().SetPosition(showing->spot.point);
    ShowFigure(figure);
    ShowReason(Reason(*showing, ui->createWarriorIndex), places ? PlaceColor : RefuseColor);
}

GameObject* PlacementPreview::Figure(int kind, bool places)
{
    const CanvasUI* ui = canvasUI.Get();
    if (!ui || kind < 0 || kind >= CanvasUI::UnitKindCount) return nullptr;
    const auto k = static_cast<std::size_t>(kind);
    Ref<GameObject>& slot = figures[k * 2 + (places ? 0 : 1)];
    if (GameObject* built = slot.Get()) return built;
    const Warrior* original = k < ui->listFirstWarrior.size() ? ui->listFirstWarrior[k].Get() : nullptr;
    if (!original) return nullptr;
    GameObject& figure = scene().CreateObject(std::string("placementFigure_") + KindNames[k]);
    figure.SetActive(false);
    // A placed warrior keeps its template's rotation; so does its figure.
    figure.transform().SetRotation(original->transform().Rotation());
    figure.transform().SetLocalScale(original->transform().LocalScale());
    CopyVisibleParts(original->gameObject(), figure, places ? PlaceColor : RefuseColor);
    slot = figure;
    return &figure;
}

void PlacementPreview::ShowFigure(GameObject* figure)
{
    GameObject* previous = figureShown.Get();
    if (previous && previous != figure) previous->SetActive(false);
    if (figure) figure->SetActive(true);
    figureShown = figure;
}

void PlacementPreview::ShowReason(const std::string& line, Color colour)
{
    Image* backing = box.Get();
    Text* text = reason.Get();
    Image* ring = marker.Get();
    const bool shown = !line.empty() && showing;
    if (backing) backing->gameObject().SetActive(shown);
    if (ring) ring->gameObject().SetActive(shown);
    if (!shown || !backing || !text) return;
    text->text = line;
    text->color = colour;

    // Beside the figure's foot, on whichever side leaves the line on the screen.
    const CanvasUI* ui = canvasUI.Get();
    const Camera* camera = ui ? ui->GetCamera() : nullptr;
    const Screen* screen = scene().services.Get<Screen>();
    auto* rect = backing->gameObject().GetComponent<RectTransform>();
    if (!camera || !screen || !rect) return;
    const Vector2 size = rect->SizeDelta();
    rect->SetSizeDelta({GlyphWidthPerSize * text->fontSize * static_cast<float>(line.size()) + 2 * ReasonPaddingPixels, size.y});
    const auto corners = rect->WorldCorners();
    const float width = corners[2].x - corners[0].x;
    const Vector3 foot = camera->WorldToScreenPoint(showing->spot.point);
    if (ring) {
        ring->color = colour.WithAlpha(ring->color.a);
        Transform& r = ring->transform();
        r.SetPosition({foot.x, foot.y, r.Position().z});
    }
    float x = foot.x + ReasonGapPixels;
    if (x + width > static_cast<float>(screen->Width())) x = foot.x - ReasonGapPixels - width;
    x = std::max(x, 0.0f);
    const float height = corners[1].y - corners[0].y;
    float y = std::clamp(foot.y, 0.0f, static_cast<float>(screen->Height()));
    // The controls are drawn over the field's hints; a line behind them would not be read.
    for (const Ref<RectTransform>& control : keepClearOf) {
        if (!control || !control->gameObject().ActiveInHierarchy()) continue;
        const auto c = control->WorldCorners();
        const bool across = x < c[2].x && x + width > c[0].x;
        const bool within = y - height / 2 < c[1].y && y + height / 2 > c[0].y;
        if (across && within) y = c[1].y + height / 2 + ReasonGapPixels / 4;
    }
    Transform& t = backing->transform();
    t.SetPosition({x, y, t.Position().z});
}

} // namespace gw
