#pragma once
// Before a tap places a warrior, shows what it would do: while the pointer is over the battlefield
// (a mouse hovering, or a finger held down after pressing there) a translucent figure of the
// selected kind stands at the point the tap would hit, green where CreateWarrior would place it and
// red where it would refuse, with one line beside it saying why. It asks CanvasUI's own check, so
// it never promises what the tap then refuses. It shows nothing, and changes nothing, where a tap
// would do nothing at all (the sky, a battle that is over, a paused one behind the menu).
//
// The figures are built from the kinds' templates the first time they are needed: their visible
// parts only, with see-through tinted copies of their materials.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "powers/PlacementCheck.h"

namespace gw {

class CanvasUI;
class Image;
class RectTransform;
class Text;

class PlacementPreview final : public Behaviour {
public:
    PlacementPreview() = default;
    PlacementPreview(const PlacementPreview&) = default;

    static constexpr Color PlaceColor{0.3f, 1.0f, 0.4f, 1};
    static constexpr Color RefuseColor{1.0f, 0.3f, 0.25f, 1};

    Ref<CanvasUI> canvasUI;
    Ref<Image> box;     // the reason's backing, moved beside the figure; may be empty
    Ref<Text> reason;   // one line inside `box`; may be empty
    // A ring drawn round the figure's foot, tinted as the line: far away a figure is a few pixels
    // tall. May be empty.
    Ref<Image> marker;
    // Controls the line must not hide behind (the unit bar, the joystick): a line that would
    // overlap one is lifted above it. May be empty.
    std::vector<Ref<RectTransform>> keepClearOf;

    // What the preview shows this frame: nothing, or a spot with the verdict for it. A spot without
    // a marker is ground where nothing may stand.
    struct Shown {
        PlacementSpot spot;
        PlacementVerdict verdict = PlacementVerdict::Place;
        bool Places() const { return spot.marker && verdict == PlacementVerdict::Place; }
    };
    const std::optional<Shown>& Showing() const { return showing; }

    // The line beside the figure for the selected kind.
    static std::string Reason(const Shown& shown, int kind);

protected:
    void Update(float deltaSeconds) override;

private:
    std::optional<Shown> Look() const;
    GameObject* Figure(int kind, bool places);
    void ShowFigure(GameObject* figure);
    void ShowReason(const std::string& line, Color colour);

    std::optional<Shown> showing;
    // Per kind, the green figure then the red one; built when first needed.
    std::array<Ref<GameObject>, 8> figures;
    Ref<GameObject> figureShown;
};

} // namespace gw
