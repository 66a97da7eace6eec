#include "contentgen/HorseGaits.h"

#include "contentgen/Keys.h"

#include <cmath>

namespace gw::gen {

namespace {

constexpr float Pi = 3.14159265f;

struct Stride {
    float ahead, lift, toe;
};

// A hoof's path through one cycle: on the ground for `duty` of it sliding back by `length`, then
// lifted (folded up behind, toe down) and carried forward.
Stride HoofPath(float phase, float duty, float length, float lift)
{
    float p = phase - std::floor(phase);
    if (p < duty) return {length * (0.5f - p / duty), 0, 0};
    float s = (p - duty) / (1 - duty);
    float e = s * s * (3 - 2 * s);
    return {length * (e - 0.5f), lift * std::sin(Pi * s), 50 * std::sin(Pi * s)};
}

void Gait(HorsePoser& h, float t, float period, float duty, float length, float lift, const float phase[4])
{
    for (int leg = 0; leg < 4; ++leg) {
        Stride s = HoofPath(t / period + phase[leg], duty, length, lift);
        h.PlantHoof(leg, h.RestHoof(leg) + glm::vec3(0, s.lift, s.ahead), s.toe);
    }
}

}  // namespace

void HorseStand(HorsePoser& h, float t, float alert)
{
    const float calm = 1 - alert;
    float br = Wave(t, 3.0f);
    h.Body(glm::vec3(0, -0.01f + 0.008f * br * calm, 0), glm::vec3(0, 0, 0));
    h.Neck(glm::vec3(-4 * alert + 3 * br * calm + 4 * alert * Wave(t, 1.2f), 4 * Wave(t, 3.0f, 0.3f) * calm, 0));
    h.Head(glm::vec3(4 * Wave(t, 1.5f) * calm - 8 * alert, 0, 0));
    h.Tail(glm::vec3(10 + 4 * br * calm, 18 * Wave(t, 1.5f) * calm + 25 * alert * Wave(t, 0.6f), 0));
    for (int leg = 0; leg < 4; ++leg) {
        glm::vec3 at = h.RestHoof(leg);
        // An alert horse paws the ground with its front left hoof.
        if (leg == 0 && alert > 0) {
            float paw = std::max(0.0f, Wave(t, 1.2f)) * alert;
            at += glm::vec3(0, 0.22f * paw, 0.12f * paw * Wave(t, 1.2f, 0.25f) + 0.05f * paw);
            h.PlantHoof(leg, at, 40 * paw);
        } else {
            h.PlantHoof(leg, at);
        }
    }
}

void HorseWalk(HorsePoser& h, float t)
{
    const float T = HorseWalkSeconds;
    const float phase[4] = {0.25f, 0.75f, 0.0f, 0.5f};
    h.Body(glm::vec3(0, -0.04f + 0.02f * std::cos(4 * Pi * t / T), 0), glm::vec3(1.5f * Wave(t, T / 2), 2 * Wave(t, T), 0));
    h.Neck(glm::vec3(5 * Wave(t, T / 2, 0.1f), -2 * Wave(t, T), 0));
    h.Head(glm::vec3(3 * Wave(t, T / 2, 0.2f), 0, 0));
    h.Tail(glm::vec3(12, 10 * Wave(t, T), 0));
    Gait(h, t, T, 0.68f, 0.55f, 0.16f, phase);
}

void HorseGallop(HorsePoser& h, float t)
{
    const float T = HorseGallopSeconds;
    // A rotary gallop: hind left, hind right, then front left, front right.
    const float phase[4] = {0.45f, 0.55f, 0.0f, 0.1f};
    float rock = Wave(t, T);
    h.Body(glm::vec3(0, -0.1f + 0.07f * Wave(t, T, 0.15f), 0), glm::vec3(5 * rock, 0, 0));
    h.Neck(glm::vec3(-6 * rock - 6, 0, 0));
    h.Head(glm::vec3(6 * Wave(t, T, 0.2f) + 6, 0, 0));
    h.Tail(glm::vec3(40 + 10 * rock, 0, 0));
    Gait(h, t, T, 0.36f, 0.9f, 0.32f, phase);
}

void HorseRear(HorsePoser& h, float t)
{
    float up = Keys<float>{{0.2f, 0}, {0.8f, 1}, {1.25f, 1}, {1.8f, 0}}(t);
    // Rise about the hind legs: keep their joints where they are.
    const float pitch = -32 * up;
    glm::vec3 pivot(0, -0.12f, -0.6f);
    glm::quat q = EulerDegrees(glm::vec3(pitch, 0, 0));
    glm::vec3 offset = pivot - q * pivot + glm::vec3(0, 0, -0.1f * up);
    h.Body(offset, glm::vec3(pitch, 0, 0));
    h.Neck(glm::vec3(10 * up, 0, 0));
    h.Head(glm::vec3(-15 * up + 5 * up * Wave(t, 0.45f), 0, 0));
    h.Tail(glm::vec3(20 - 10 * up, 0, 0));
    for (int leg = 2; leg < 4; ++leg) h.PlantHoof(leg, h.RestHoof(leg) + glm::vec3(0, 0, -0.1f * up));
    for (int leg = 0; leg < 2; ++leg) {
        // Front legs kick while up, and stand on the ground before and after.
        float kick = Wave(t, 0.45f, float(leg) * 0.5f);
        h.PlantHoof(leg, h.RestHoof(leg));
        h.FoldLeg(leg, -50 - 15 * kick, 95 + 15 * kick, 20, 0, up);
    }
}

void HorseShy(HorsePoser& h, float a)
{
    h.Body(glm::vec3(0.03f * a, -0.02f * a, -0.12f * a), glm::vec3(-5 * a, 6 * a, 3 * a));
    h.Neck(glm::vec3(-14 * a, -8 * a, 0));
    h.Head(glm::vec3(-10 * a, 0, 0));
    h.Tail(glm::vec3(30 * a, 20 * a, 0));
    for (int leg = 0; leg < 4; ++leg) h.PlantHoof(leg, h.RestHoof(leg) + glm::vec3(0, 0, leg < 2 ? -0.08f * a : 0.0f));
}

void HorseFall(HorsePoser& h, float down, int side, bool buckleFirst)
{
    const float sx = side == 0 ? 1.0f : -1.0f;   // towards the flank it falls on
    float kneel = buckleFirst ? Keys<float>{{0, 0}, {0.4f, 1}}(down) : Keys<float>{{0, 0}, {0.3f, 0.5f}}(down);
    float roll = Keys<float>{{buckleFirst ? 0.35f : 0.15f, 0}, {0.9f, 1}}(down);
    // Lying on a flank, the barrel's half-width above the ground.
    glm::vec3 lying(sx * 0.5f, 0.3f - 1.25f, 0.05f);
    glm::vec3 knees(0, -0.55f, 0.1f);
    glm::vec3 offset = glm::mix(glm::mix(glm::vec3(0), knees, kneel), lying, roll);
    h.Body(offset, glm::vec3(8 * kneel * (1 - roll), 0, -sx * 88 * roll));
    h.Neck(glm::vec3(30 * kneel * (1 - roll) + 20 * roll, 0, -sx * 10 * roll));
    h.Head(glm::vec3(10 * roll, 0, 0));
    h.Tail(glm::vec3(-20 * roll, 0, 0));
    for (int leg = 0; leg < 4; ++leg) {
        const bool front = leg < 2;
        // Knees give way with the hooves put; then the legs fold as the body rolls over.
        h.PlantHoof(leg, h.RestHoof(leg) + glm::vec3(0, 0, front ? -0.05f : 0.05f));
        if (front)
            h.FoldLeg(leg, -25, 40, 10, 8, roll);
        else
            h.FoldLeg(leg, 20, 10, 10, 8, roll);
    }
}

}  // namespace gw::gen
