// Outbound links: the sibling-game buttons and sharing.
#include "battle/CanvasUI.h"
#include "platform/Button.h"

namespace gw {

std::vector<std::string> CanvasUI::SiblingPackageIds() const
{
    return {};
}

void CanvasUI::LaunchControl(const std::vector<std::string>& /*packagenames*/, const std::vector<Ref<Button>>& /*bts*/) {}

void CanvasUI::OpenSiblingGame(int /*number*/) {}

void CanvasUI::OnClickShare() {}

} // namespace gw
