#include "battle/LockedLevelNote.h"

#include "battle/CanvasUI.h"
#include "battle/LevelTable.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"

namespace gw {

namespace {

// What the menu prints on a level button: its child "label".
std::string LabelOf(const Button* button)
{
    if (!button) return "";
    for (std::size_t i = 0; i < button->gameObject().ChildCount(); ++i) {
        const GameObject& child = *button->gameObject().Child(i);
        if (child.name != "label") continue;
        if (const Text* label = child.GetComponent<Text>()) return label->text;
    }
    return "";
}

} // namespace

std::string LockedLevelNote::NoteFor(std::size_t index) const
{
    if (index == 0 || index > levelButtons.size()) return "";
    return "Win level " + LabelOf(levelButtons[index - 1].Get()) + " first";
}

void LockedLevelNote::Start()
{
    if (note) note->gameObject().SetActive(false);
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        Button* button = levelButtons[i].Get();
        if (!button) continue;
        button->onClick.Add([self = Ref<LockedLevelNote>(this), i] {
            if (LockedLevelNote* owner = self.Get()) owner->OnLevelPressed(i);
        });
    }
}

void LockedLevelNote::OnLevelPressed(std::size_t index)
{
    const CanvasUI* ui = canvasUI.Get();
    RectTransform* box = note.Get();
    if (!ui || !box) return;
    // Battle set-up's own lock test: a level is playable when it lies within `maxLevel`.
    const int level = FirstLevel + static_cast<int>(index);
    if (level + 2 <= ui->gameData.maxLevel) {
        box->gameObject().SetActive(false);
        return;
    }
    if (Text* words = text.Get()) words->text = NoteFor(index);
    if (const auto* pressed = levelButtons[index]->gameObject().GetComponent<RectTransform>()) {
        const float below = (pressed->Size().y + box->Size().y) * 0.5f + gapBelowButton;
        box->SetAnchoredPosition(pressed->AnchoredPosition() - Vector2{0, below});
    }
    box->gameObject().SetActive(true);
    shownFor = 0;
}

void LockedLevelNote::Update(float deltaSeconds)
{
    RectTransform* box = note.Get();
    if (!box || !box->gameObject().ActiveSelf()) return;
    shownFor += deltaSeconds;
    if (shownFor >= showSeconds) box->gameObject().SetActive(false);
}

} // namespace gw
