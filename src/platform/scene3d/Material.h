#pragma once
// How a submesh is shaded. The game's models are low-poly and coloured, so a material is colours
// and a shading switch rather than textures.

#include <string>

#include "platform/core/Math.h"
#include "platform/scene3d/Mesh.h"

namespace gw {

struct Material {
    std::string name;
    Color baseColor;                       // times the vertex colours
    bool flatShaded = false;              // one normal per face, whatever the mesh's normals say
    Vector3 emissive = Vector3::Zero();   // linear RGB added after lighting; zero: none. Flickers like fire
    // Blended by baseColor.a (glTF alphaMode BLEND): drawn after the opaque surfaces, farthest
    // first, and casts no shadow.
    bool transparent = false;
    // A translucent surface that ripples and glints (lakes, rivers, waterfalls); implies transparent.
    bool water = false;
    // Seen from behind as well (banners, fletching); other surfaces are culled from behind.
    bool doubleSided = false;
    // Left out of the shadow map. For ground sheets: seen from the sun they show only the faces
    // the shadow pass culls, so drawing them there costs vertices and casts nothing.
    bool castsShadows = true;
};

} // namespace gw
