#pragma once
// The horse's half of a rider's clips: stands, gaits, rearing, shying and falling. Each poses the
// horse joints only, for a time in seconds; loops are exactly periodic in their own period.

#include "contentgen/Horse.h"

namespace gw::gen {

void HorseStand(HorsePoser& h, float t, float alertness);   // loop 3 s (alert: paws the ground, 1.2 s)
void HorseWalk(HorsePoser& h, float t);                     // loop 1.2 s
void HorseGallop(HorsePoser& h, float t);                   // loop 0.5 s
void HorseRear(HorsePoser& h, float t);                     // loop 2 s: rears up and comes down
void HorseShy(HorsePoser& h, float amount);                 // 0..1: starts back, head up
// Down on the left (side 0) or right (side 1) flank; `down` 0..1 runs through buckling knees to
// lying flat; `buckleFirst` drops to the knees before rolling.
void HorseFall(HorsePoser& h, float down, int side, bool buckleFirst);

constexpr float HorseWalkSeconds = 1.2f;
constexpr float HorseGallopSeconds = 0.5f;

}  // namespace gw::gen
