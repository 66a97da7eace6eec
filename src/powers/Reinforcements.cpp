// The three powers that bring free troops: the horn, the friendly archers and the elf archers.
#include "battle/CanvasUI.h"

namespace gw {

void CanvasUI::CreateFrendly() {}
void CanvasUI::CreateFrendlyArcher() {}
void CanvasUI::CreateFrendlyElfArcher() {}

} // namespace gw
