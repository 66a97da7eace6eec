#pragma once
// A horse of rigid parts: barrel, neck, head, tail and four legs of three parts each, with a saddle
// node on which a rider's pelvis sits. Legs are posed by planting hooves (two-segment solver) or
// by angles. Sizes in metres: about 1.55 m at the withers, 2.1 m long without the tail.

#include "contentgen/Model.h"
#include "contentgen/Pose.h"

#include <cstdint>

namespace gw::gen {

struct HorseStyle {
    std::uint32_t coat = 0x7a4a2a, mane = 0x2a1a10, hoof = 0x2a2420;
    std::uint32_t blanket = 0x2b56b0, trim = 0xe0b64a, leather = 0x4a3220, metal = 0xb4bac4;
    bool chanfron = false;   // a steel face plate
    bool caparison = false;  // a cloth hanging down the flanks
};

// Legs: 0 front left, 1 front right, 2 hind left, 3 hind right (the horse's left is +x).
struct Horse {
    int body = -1, neck = -1, head = -1, tail = -1;
    int upper[4]{}, lower[4]{}, hoof[4]{};
    int saddleNode = -1, bodyNode = -1;
    glm::vec3 bodyAt{0};       // the body joint's rest position (root frame)
    glm::vec3 legAt[4]{};      // leg joints in the body's frame
    float upperLength = 0, lowerLength = 0, hoofHeight = 0;
    glm::vec3 saddleAt{0};     // saddle in the body's frame
};

Horse BuildHorse(Model& model, Rig& rig, const HorseStyle& style);

class HorsePoser {
public:
    HorsePoser(const Horse& horse, Pose& pose) : h(horse), pose(pose) {}
    void Body(glm::vec3 offset, glm::vec3 euler);   // set first: hooves are planted through it
    void Neck(glm::vec3 euler);
    void Head(glm::vec3 euler);
    void Tail(glm::vec3 euler);
    // The hoof goes to `ground` + `lift` (root frame; `ground` at y = 0 under the leg at rest).
    void PlantHoof(int leg, glm::vec3 ground, float toePitchDegrees = 0);
    // A leg by angles; `amount` < 1 blends there from the leg's current pose (a planted hoof).
    void FoldLeg(int leg, float upperDegrees, float lowerDegrees, float hoofDegrees, float outDegrees = 0,
                 float amount = 1);
    glm::vec3 RestHoof(int leg) const;   // the ground point under a leg at rest
    glm::mat4 BodyFrame() const;         // root <- body

private:
    const Horse& h;
    Pose& pose;
};

}  // namespace gw::gen
