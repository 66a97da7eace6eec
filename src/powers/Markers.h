#pragma once
// Gathers the four marker headers for the code that still includes it; include the marker's own
// header instead. To be removed once nothing includes it.

#include "powers/ArcherTower.h"
#include "powers/Gate.h"
#include "powers/PlaneFloor.h"
#include "powers/TerrainT.h"
