#include "render/ShaderSources.h"

namespace gw::shaders {

// Lighting is done per vertex: the game's meshes are low-poly and flat-shaded (MeshCache gives
// every face its own corners and normal), so a face's light is the same at each of its corners.
// The fog blend and the encoding are done per vertex too. The fire flicker's phase comes from
// where the instance stands, so flames do not pulse together.
// Shadows come from two maps: the stage's, of what never moves, and, in MOVERS programs, the map
// of what moves near the view; a point is lit where neither holds a caster before it. On a
// software rasteriser any texture lookup per pixel costs about a third of a frame, so the ground,
// most of the picture, never looks the stage's map up: it is split into small triangles where the
// map's shadow edges cross it and carries its sun at its corners (ShadowEdgeRefine, uStageBaked).
// The rest of the stage (STAGE_PIXELS: castle walls, where a tower's shadow has a crisp edge across
// a large face) looks it up per pixel, the crowd per vertex. Without a map looked up per pixel a
// vertex leaves its colour finished (FINISHED) and the pixel only takes it; with one, both the
// shadowed and the sunlit colour leave encoded and the pixel picks one. Far-away stand-ins (DISTANT) take the movers' shadow per vertex
// as well: a unit a few pixels tall shows no shadow edge across it. Water alone is lit per pixel,
// for its ripples (its fog is then per vertex, before the glint: the lakes are small).
const char* const LitVertex = R"(
#if defined(DISTANT) || (!defined(MOVERS) && !defined(WATER) && !defined(STAGE_PIXELS))
#define FINISHED
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;

uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;    // metres along the normal for the shadow lookup (acne)
uniform mat4 uStageShadowMatrix;
uniform float uStageNormalOffset;
uniform float uTime;            // seconds
uniform vec4 uBaseColor;
uniform vec3 uEmissive;
uniform vec3 uLightDirection;   // unit, the way the light travels
uniform vec3 uLightColor;       // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec2 uFog;              // start in metres, 1 / (end - start)
uniform float uDoubleSided;     // 1: light the side that faces the camera
uniform float uStageBaked;      // 1: the colour's alpha is the stage's sun (ShadowEdgeRefine)

uniform vec3 uFogColor;
uniform highp sampler2DShadow uStageShadowMap;

// The fog blend is folded in: colour = mix(ambient + direct * shadow, fog, f)
//                                    = (ambient (1 - f) + fog f) + direct (1 - f) * shadow.
out vec4 vAmbient;              // ambient, emissive and fog, reaching the pixel in any case; alpha
#ifndef FINISHED
#ifdef WATER
out float vStageLit;
#else
out vec3 vDirect;               // encoded, where the maps looked up per pixel find sun
#endif
#ifdef STAGE_PIXELS
out vec3 vStageShadow;
#endif
#ifdef MOVERS
out vec3 vShadow;
#endif
#elif defined(MOVERS)
uniform highp sampler2DShadow uShadowMap;
#endif

float Shadow(highp sampler2DShadow map, vec3 at)
{
    if (at.x <= 0.0 || at.x >= 1.0 || at.y <= 0.0 || at.y >= 1.0 || at.z >= 1.0) return 1.0;
    return texture(map, at);
}
#ifdef WATER
out vec3 vWorld;
out vec3 vNormal;
out vec3 vAlbedo;
#endif

float Flicker(float t, vec3 at)
{
    float phase = dot(at, vec3(1.7, 0.9, 2.3));
    return 0.82 + 0.10 * sin(t * 11.0 + phase) + 0.08 * sin(t * 23.0 + phase * 1.9);
}

void main()
{
#ifdef MERGED
    // Merged parts arrive in world space, their normals unit length.
    vec4 world = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
    vec3 standsAt = vec3(0.0);
#else
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse transpose of a rotation-and-scale matrix: each column divided by its squared length.
    vec3 scale2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                       dot(model[2].xyz, model[2].xyz));
    vec3 normal = mat3(model) * (aNormal / max(scale2, vec3(1e-12)));
    float len = length(normal);
    normal = len > 0.0 ? normal / len : vec3(0.0, 1.0, 0.0);
    vec3 standsAt = model[3].xyz;
#endif
#ifdef WATER
    float swell = 0.05 * sin(world.x * 0.9 + uTime * 1.3) * cos(world.z * 0.7 + uTime * 1.1);
    world.xyz += normal * swell;
#endif
    vec3 toEye = uCameraPosition - world.xyz;
    if (uDoubleSided > 0.5 && dot(normal, toEye) < 0.0) normal = -normal;
    bool baked = uStageBaked > 0.5;
    vec4 albedo = uBaseColor * vec4(aColor.rgb, baked ? 1.0 : aColor.a);
    float fog = clamp((length(toEye) - uFog.x) * uFog.y, 0.0, 1.0);
    fog *= fog;
    vec3 ambient = albedo.rgb * uAmbient;
    // The same for every vertex of a draw, so the branch is free; the sines are not.
    if (uEmissive != vec3(0.0)) ambient += uEmissive * Flicker(uTime, standsAt);
    vAmbient = vec4(mix(ambient, uFogColor, fog), albedo.a);
    vec3 direct = albedo.rgb * uLightColor * max(dot(normal, -uLightDirection), 0.0) * (1.0 - fog);
    vec3 stageShadowAt = (uStageShadowMatrix * vec4(world.xyz + normal * uStageNormalOffset, 1.0)).xyz;
#ifdef STAGE_PIXELS
    float lit = 1.0;
    vStageShadow = stageShadowAt;
#else
    float lit = baked ? aColor.a : 0.0;
    if (!baked && direct.r + direct.g + direct.b > 0.0) lit = Shadow(uStageShadowMap, stageShadowAt);
#endif
#ifdef MOVERS
    vec3 shadowAt = (uShadowMatrix * vec4(world.xyz + normal * uNormalOffset, 1.0)).xyz;
#endif
#ifdef FINISHED
#ifdef MOVERS
    if (lit > 0.0) lit *= Shadow(uShadowMap, shadowAt);
#endif
    vAmbient.rgb = sqrt(clamp(vAmbient.rgb + direct * lit, 0.0, 1.0));
#else
#ifdef MOVERS
    vShadow = shadowAt;
#endif
#ifdef WATER
    vStageLit = lit;
#else
    // A shadow comparison of the nearest texel is 0 or 1, so the pixel's colour is one of two:
    // both leave here encoded, and the pixel only picks one.
    vDirect = sqrt(clamp(vAmbient.rgb + direct * lit, 0.0, 1.0));
    vAmbient.rgb = sqrt(clamp(vAmbient.rgb, 0.0, 1.0));
#endif
#endif
#ifdef WATER
    vWorld = world.xyz;
    vNormal = normal;
    vAlbedo = albedo.rgb;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const LitFragment = R"(
#if defined(DISTANT) || (!defined(MOVERS) && !defined(WATER) && !defined(STAGE_PIXELS))
#define FINISHED
#endif
in vec4 vAmbient;
#ifdef FINISHED
out vec4 fragColor;

void main()
{
    fragColor = vAmbient;
}
#else
#ifdef WATER
in float vStageLit;
#else
in vec3 vDirect;
#endif
#ifdef STAGE_PIXELS
in vec3 vStageShadow;
uniform sampler2DShadow uStageShadowMap;
#endif
#ifdef MOVERS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif

float Shadow(sampler2DShadow map, vec3 at)
{
    if (at.x <= 0.0 || at.x >= 1.0 || at.y <= 0.0 || at.y >= 1.0 || at.z >= 1.0) return 1.0;
    return texture(map, at);
}
#ifdef WATER
in vec3 vWorld;
in vec3 vNormal;
in vec3 vAlbedo;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uCameraPosition;
uniform float uTime;
uniform vec3 uFogColor;
#endif

out vec4 fragColor;

// What the maps looked up per pixel leave of the sun (otherwise the stage's came with the vertex).
float Lit()
{
#ifdef WATER
    float lit = vStageLit;
#elif defined(STAGE_PIXELS)
    float lit = Shadow(uStageShadowMap, vStageShadow);
#else
    float lit = 1.0;
#endif
#ifdef MOVERS
    lit *= Shadow(uShadowMap, vShadow);
#endif
    return lit;
}

// Gamma 2 rather than sRGB's 2.2: a square root costs one instruction, a power dozens, and on a
// software rasteriser the difference is frame time.
vec3 Encode(vec3 linear)
{
    return sqrt(clamp(linear, 0.0, 1.0));
}

#ifndef WATER
void main()
{
    // Encoded colours in shadow and in sunlight (see the vertex shader).
    fragColor = vec4(mix(vAmbient.rgb, vDirect, Lit()), vAmbient.a);
}
#else
void main()
{
    float alpha = vAmbient.a;
    float lit = vStageLit > 0.0 ? Lit() : 0.0;
    vec3 color;
    // Two travelling ripples tilt the normal; the glint and a view-angle (Fresnel) term brighten it.
    vec2 p = vWorld.xz + vec2(vWorld.y);
    vec3 ripple = vec3(sin(p.x * 2.1 + uTime * 1.7) + sin(p.y * 1.3 - uTime * 2.3), 0.0,
                       cos(p.y * 1.9 + uTime * 1.5) + cos(p.x * 1.1 + uTime * 2.1));
    vec3 n = normalize(normalize(vNormal) + 0.12 * ripple);
    vec3 eye = normalize(uCameraPosition - vWorld);
    float grazing = 1.0 - max(dot(n, eye), 0.0);
    float fresnel = grazing * grazing * grazing;
    alpha = mix(alpha, 1.0, 0.6 * fresnel);
    color = vAmbient.rgb + vAlbedo * uLightColor * max(dot(n, -uLightDirection), 0.0) * lit;
    float glint = max(dot(n, normalize(eye - uLightDirection)), 0.0);
    glint *= glint;
    glint *= glint;
    glint *= glint;
    glint *= glint;
    glint *= glint;
    glint *= glint;   // to the 64th
    color += uLightColor * glint * 0.8 * (lit > 0.0 ? 1.0 : 0.2);
    color = mix(color, uFogColor, 0.25 * fresnel);
    fragColor = vec4(Encode(color), alpha);
}
#endif
#endif
)";

const char* const ShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;

uniform mat4 uViewProjection;

void main()
{
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

const char* const ShadowFragment = R"(
out vec4 fragColor;
void main()
{
    fragColor = vec4(1.0);
}
)";

// Blob shadows (BlobShadow): a level quad per blob from the figure's feet away from the sun, as
// long as its shadow falls, its corners from gl_VertexID (a strip of four). It darkens what is
// already drawn by the sun's share of it, softly to the rim; it fades with the fog, and a blob in
// the stage's shadow takes nothing away, as the sun is not there to take. Slopes would swallow a
// level quad's downhill side, so it is drawn a little towards the eye: feet on it darken with the
// ground, as they would in their own shadow.
const char* const BlobVertex = R"(
layout(location = 0) in vec4 aFeet;      // world xyz, radius
layout(location = 1) in vec4 aHeight;    // x

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFog;                        // as the lit programs'
uniform float uStrength;                  // of the core, on encoded colours
uniform vec2 uSunAway;                    // ground (x, z) a metre of height throws its shadow
uniform mat4 uStageShadowMatrix;
uniform highp sampler2DShadow uStageShadowMap;

out vec2 vAt;                             // -1 to 1 across and along
out float vStrength;

void main()
{
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, gl_VertexID < 2 ? -1.0 : 1.0);
    float radius = aFeet.w;
    vec2 reach = uSunAway * aHeight.x;
    float length2 = dot(reach, reach);
    vec2 along = length2 > 1e-6 ? reach * inversesqrt(length2) : vec2(0.0, 1.0);
    vec2 across = vec2(-along.y, along.x);
    vec2 middle = aFeet.xz + reach * 0.5;
    vec2 offset = along * (sqrt(length2) * 0.5 + radius) * corner.y + across * radius * corner.x;
    vec3 world = vec3(middle.x + offset.x, aFeet.y, middle.y + offset.y);
    vec3 toEye = uCameraPosition - world;
    float fog = clamp((length(toEye) - uFog.x) * uFog.y, 0.0, 1.0);
    vec3 at = (uStageShadowMatrix * vec4(aFeet.xyz + vec3(0.0, 0.5, 0.0), 1.0)).xyz;
    float lit = at.x <= 0.0 || at.x >= 1.0 || at.y <= 0.0 || at.y >= 1.0 || at.z >= 1.0 ? 1.0
                                                                                      : texture(uStageShadowMap, at);
    vStrength = uStrength * (1.0 - fog * fog) * lit;
    vAt = corner;
    world += normalize(toEye) * 0.35;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const BlobFragment = R"(
in vec2 vAt;
in float vStrength;
out vec4 fragColor;

void main()
{
    // An even core, soft towards the rim.
    float core = clamp((1.0 - dot(vAt, vAt)) * 1.6, 0.0, 1.0);
    fragColor = vec4(0.0, 0.0, 0.0, vStrength * core);
}
)";

// The sky's colour in direction `d` (unit), linear: the gradient from the horizon up, and the sun's
// glow. Computed at the grid's corners, and in the disc's few pixels.
const char* const SkyColor = R"(
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform vec3 uLightDirection;

vec3 Sky(vec3 d)
{
    float up = d.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uZenith, sqrt(up)) : mix(uHorizon, uGround, min(-up * 4.0, 1.0));
    // The glow: its power of 12 by squaring, as powers are dear on a software rasteriser.
    float sun = max(dot(d, -uLightDirection), 0.0);
    float s4 = sun * sun;
    s4 *= s4;
    return color + uSunColor * (s4 * s4 * s4 * 0.25);
}
)";

// The sky is coloured per vertex, on a grid over the part of the picture that can see sky (row
// lines in uRows, SkyGrid.h), at the far plane: drawn after the opaque pass with depth testing, its
// pixels only take the blend of their corners, already encoded, and only where nothing covered
// them. The sun's disc is too small for the grid: variant SUN draws a box around it (uBox) whose
// pixels inside the disc are worked out in full; outside it they leave the grid's colour alone.
const char* const SkyVertex = R"(
uniform vec3 uRight;      // camera axes scaled by the half-extents of the view at distance 1
uniform vec3 uUp;
uniform vec3 uForward;
#ifdef SUN
uniform vec4 uBox;        // screen: left, bottom, right, top
out vec3 vDirection;
#else
uniform float uRows[SKY_ROWS + 1];
out vec3 vColor;          // encoded
#endif

void main()
{
#ifdef SUN
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? uBox.x : uBox.z, gl_VertexID < 2 ? uBox.y : uBox.w);
#else
    // Two triangles a cell, the cells row by row from the bottom left.
    int cell = gl_VertexID / 6;
    int k = gl_VertexID - cell * 6;
    ivec2 at = ivec2(cell % SKY_COLUMNS, cell / SKY_COLUMNS);
    at += ivec2(k == 1 || k == 4 || k == 5 ? 1 : 0, k == 2 || k == 3 || k == 5 ? 1 : 0);
    vec2 corner = vec2(float(at.x) * (2.0 / float(SKY_COLUMNS)) - 1.0, uRows[at.y]);
#endif
    vec3 direction = uForward + uRight * corner.x + uUp * corner.y;
#ifdef SUN
    vDirection = direction;
#else
    vColor = sqrt(clamp(Sky(normalize(direction)), 0.0, 1.0));
#endif
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const SkyFragment = R"(
#ifdef SUN
in vec3 vDirection;
uniform vec2 uSunDisc;    // cosines of the angle from the sun: the disc's outer and inner edge
#else
in vec3 vColor;
#endif

out vec4 fragColor;

void main()
{
#ifdef SUN
    vec3 d = normalize(vDirection);
    float disc = smoothstep(uSunDisc.x, uSunDisc.y, dot(d, -uLightDirection));
    if (disc <= 0.0) discard;
    fragColor = vec4(sqrt(clamp(Sky(d) + uSunColor * (disc * 4.0), 0.0, 1.0)), 1.0);
#else
    fragColor = vec4(vColor, 1.0);
#endif
}
)";

// Canvas vertices are in screen pixels (bottom-left origin, as GL's window coordinates are).
const char* const CanvasVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;   // 1: the texture holds glyph coverage in red

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;
out float vCoverage;

void main()
{
    vUv = aUv;
    vColor = aColor;
    vCoverage = aCoverage;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const CanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vCoverage;

uniform sampler2D uTexture;

out vec4 fragColor;

void main()
{
#ifdef PLAIN
    // Rectangles without a picture: a texture lookup is the dearest part of this shader.
    vec4 c = vColor;
#else
    vec4 texel = texture(uTexture, vUv);
    // Sprites hold gamma-2 pixels: squared, they are linear light; glyphs hold coverage.
    texel = vCoverage > 0.5 ? vec4(1.0, 1.0, 1.0, texel.r) : vec4(texel.rgb * texel.rgb, texel.a);
    vec4 c = vColor * texel;
#endif
    fragColor = vec4(sqrt(clamp(c.rgb, 0.0, 1.0)), c.a);
}
)";

} // namespace gw::shaders
