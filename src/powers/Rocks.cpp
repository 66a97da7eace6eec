// The rocks power of level 12.
#include "battle/CanvasUI.h"

namespace gw {

void CanvasUI::Rocks() {}

} // namespace gw
