#pragma once
// The words beside the refusal cue of a locked level: "Win level N first" under the pressed level
// button for a moment, N as the menu labels the level before it. The refusal itself stays battle
// set-up's; this only reads the lock.

#include <string>
#include <vector>

#include "platform/canvas/RectTransform.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class Button;
class CanvasUI;
class Text;

class LockedLevelNote final : public Behaviour {
public:
    LockedLevelNote() = default;
    LockedLevelNote(const LockedLevelNote&) = default;

    Ref<CanvasUI> canvasUI;
    std::vector<Ref<Button>> levelButtons;   // in level-table order, the training level first
    Ref<RectTransform> note;                 // a sibling of the buttons, hidden until a refusal
    Ref<Text> text;
    float showSeconds = 2;
    float gapBelowButton = 8;

    // The note for the level button at `index`: "Win level 3 first" for the button labelled 4.
    std::string NoteFor(std::size_t index) const;

protected:
    void Start() override;
    void Update(float deltaSeconds) override;

private:
    void OnLevelPressed(std::size_t index);
    float shownFor = 0;
};

} // namespace gw
