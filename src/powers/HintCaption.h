#pragma once
// A line of words with a tutorial hint, on a dark plate that reads over any field. The plate is
// shown while any of its hints is shown. With `besideHint` it stands beside the first shown hint,
// moved there every frame since the hands follow the battlefield: to the right of the hint, or to
// its left where the right would run off the screen, and never past the top or the bottom. Without
// it the plate stays where its layout puts it. Runs every drawn frame, paused battle or not.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class Image;

class HintCaption final : public Behaviour {
public:
    HintCaption() = default;
    HintCaption(const HintCaption&) = default;

    static constexpr float GapUnits = 8;   // canvas units between the hint and the plate

    std::vector<Ref<GameObject>> hints;    // entries may be empty
    Ref<Image> box;                        // the plate, with its line below it; may be empty
    bool besideHint = false;

protected:
    void Update(float deltaSeconds) override;

private:
    void StandBeside(const GameObject& hint, Image& plate) const;
};

} // namespace gw
