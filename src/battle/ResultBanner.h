#pragma once
// The banner behind the battle's result line: shown while the line says something ("YOU WIN",
// "YOU LOST"), hidden while it is empty, so the words read at a glance over any field. The line's
// text and colour stay the battle's own.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class GameObject;
class Text;

class ResultBanner final : public Behaviour {
public:
    ResultBanner() = default;
    ResultBanner(const ResultBanner&) = default;

    Ref<Text> line;
    Ref<GameObject> plate;   // drawn before the line; follows it within a frame

protected:
    void Start() override { Follow(); }
    void Update(float /*deltaSeconds*/) override { Follow(); }

private:
    void Follow();
};

} // namespace gw
