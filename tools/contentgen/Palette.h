#pragma once
// Colours are picked as sRGB hex codes (what an artist reads off a swatch) and stored linear, as
// glTF's baseColorFactor is.

#include "contentgen/Model.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace gw::gen {

inline glm::vec4 Srgb(std::uint32_t rgb, float alpha = 1.0f)
{
    auto lin = [](std::uint32_t c) {
        float v = float(c & 0xff) / 255.0f;
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return {lin(rgb >> 16), lin(rgb >> 8), lin(rgb), alpha};
}

// Adds (or finds) a material: rough and non-metallic unless told otherwise.
inline int Paint(Model& model, const std::string& name, std::uint32_t rgb, float metallic = 0.0f,
                 float roughness = 0.85f)
{
    Material m;
    m.name = name;
    m.color = Srgb(rgb);
    m.metallic = metallic;
    m.roughness = roughness;
    return model.AddMaterial(m);
}

// A material that glows in its own colour (flames, magic); `glow` scales the emissive part.
inline int Glow(Model& model, const std::string& name, std::uint32_t rgb, float glow = 1.0f, float alpha = 1.0f)
{
    Material m;
    m.name = name;
    m.color = Srgb(rgb, alpha);
    m.emissive = glm::vec3(Srgb(rgb)) * glow;
    m.roughness = 1.0f;
    m.blend = alpha < 1.0f;
    return model.AddMaterial(m);
}

}  // namespace gw::gen
