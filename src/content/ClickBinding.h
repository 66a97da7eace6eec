#pragma once
// Binds the Button on its object to a public handler of a behaviour elsewhere, named in the file:
//     {"type": "ClickBinding", "action": "CanvasUI.OnClickRateUs", "target": "Canvas"}
// For the handlers the scene binds itself (the rate-us prompt, the promotion panels, the links of
// the level menu); start-up binds the rest in code. The binding is made when the object wakes, so
// a copy of the object binds its own button.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class GameObject;

struct ClickAction {
    std::function<bool(const GameObject&)> canRun;   // the target carries the handler's behaviour
    std::function<void(const GameObject&)> run;
};

// "Type.Handler" to the action, for every handler a scene may bind.
const std::map<std::string, ClickAction>& ClickActions();

class ClickBinding final : public Behaviour {
public:
    ClickBinding() = default;
    ClickBinding(const ClickBinding&) = default;

    std::string action;          // a key of ClickActions(); checked when the file is read
    Ref<GameObject> target;      // the object whose behaviour handles the click

    // Empty when the binding is sound, else what is wrong with it.
    std::string Problem() const;

protected:
    void Awake() override;
};

} // namespace gw
