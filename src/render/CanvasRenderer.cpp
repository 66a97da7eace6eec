/*
 * Turns the screen's canvases into one list of vertices each frame and draws it in a single pass.
 * Draw empties the lists, AddCanvas sends each graphic to the function for its kind, and these add
 * triangles through Push, which also notes where the texture changes. Flush then uploads
 * everything once and issues one draw call per run. Later triangles paint over earlier ones, as
 * there is no depth test, so the order of the pushes is the order on screen.
 */
#include "render/CanvasRenderer.h"

#include <cmath>
#include <filesystem>

#include "platform/canvas/BarBatch.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene3d/Screen.h"
#include "render/BarGeometry.h"
#include "render/FillShape.h"
#include "render/ShaderSources.h"
#include "render/StreamBuffer.h"
#include "render/TextFit.h"
#include "render/TextLayout.h"

namespace gw {

namespace {

constexpr const char* ContentFont = "fonts/DejaVuSans.ttf";
constexpr const char* SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Vector2 Flat(Vector3 v)
{
    return {v.x, v.y};
}

// The error code overload keeps a missing or unreadable folder from throwing; it just counts as no
// font there. The system path is returned without a check that it exists.
std::string ResolveDefaultFont(const std::string& folder)
{
    const std::string own = folder + "/" + ContentFont;
    std::error_code ignored;
    return std::filesystem::is_regular_file(own, ignored) ? own : SystemFont;
}

} // namespace

CanvasRenderer::CanvasRenderer(GlDialect dialect, const std::string& contentFolder, ProgramBinaryCache* programs)
    : folder(contentFolder), defaultFont(ResolveDefaultFont(contentFolder)), textures(contentFolder)
{
    std::string error;
    program = ShaderProgram::Build(dialect, "canvas", shaders::CanvasVertex, shaders::CanvasFragment, {}, error, programs);
    // The second build waits for the first to succeed, so the message logged below belongs to the
    // build that failed.
    if (program) {
        plain = ShaderProgram::Build(dialect, "canvas", shaders::CanvasVertex, shaders::CanvasFragment, {"PLAIN"}, error,
                                       programs);
    }
    if (!program || !plain) {
        Log::Error("RENDER: %s", error.c_str());
        // Clearing this one program lets Ready and the test in Draw answer for both.
        program = {};
    }
    vertexArray = GlObject::NewVertexArray();
    vertexBuffer = GlObject::NewBuffer();
    glBindVertexArray(vertexArray.Name());
    // Each attribute pointer remembers the buffer bound when it is set, so this binding must come
    // before them. Flush then needs only the vertex array, as long as the buffer keeps its name.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Name());
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, coverage)));
    glBindVertexArray(0);
}

void CanvasRenderer::Draw(const Screen& screen, int width, int height)
{
    // Reset before the program is tested, so a renderer that is not ready reports 0 draw calls.
    drawCalls = 0;
    vertices.clear();
    runs.clear();
    if (!program) return;
    fonts.BeginFrame();
    for (const Canvas* canvas : screen.Canvases()) AddCanvas(*canvas);
    Flush(width, height);
}

void CanvasRenderer::AddCanvas(const Canvas& canvas)
{
    for (const Canvas::DrawItem& item : canvas.DrawList()) {
        const Color color = item.graphic->DrawColor(item.groupAlpha, item.dimmed);
        // Skips invisible graphics before any texture is looked up or text laid out.
        if (color.a <= 0) continue;
        const RectTransform* rect = item.graphic->Rectangle();
        const Corners corners = rect->WorldCorners();
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            AddImage(*image, color, corners);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            AddText(*text, color, corners, rect->Size());
        } else if (const auto* bars = dynamic_cast<const BarBatch*>(item.graphic)) {
            AddBars(*bars, color);
        }
    }
}

void CanvasRenderer::Push(GLuint texture, const Vertex& v)
{
    // Only neighbours share a run, since joining distant ones would change what covers what.
    // Vertices with the textures A, A, B, A give three runs, with counts 2, 1 and 1.
    if (runs.empty() || runs.back().texture != texture) runs.push_back({texture, vertices.size(), 0});
    vertices.push_back(v);
    ++runs.back().count;
}

void CanvasRenderer::AddImage(const Image& image, Color color, const Corners& corners)
{
    // An image without a sprite, or whose texture has the name 0, becomes a rectangle in its tint
    // through the white texture below.
    Texture texture = image.sprite.Empty() ? Texture{} : textures.Get(image.sprite.texture);
    // The sprite's region in texture coordinates; rows of the file run top to bottom.
    float u0 = 0, u1 = 1, v0 = 1, v1 = 0;   // v0 at the picture's bottom, v1 at its top
    if (texture.name != 0 && image.sprite.region.width > 0 && image.sprite.region.height > 0) {
        const Rect& r = image.sprite.region;
        const auto w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
        u0 = r.x / w;
        u1 = (r.x + r.width) / w;
        // The region is measured from the picture's bottom: in a texture 100 high, y 20 and height
        // 30 give v0 = 0.8 and v1 = 0.5.
        v0 = 1 - r.y / h;
        v1 = 1 - (r.y + r.height) / h;
    }
    if (texture.name == 0) texture = textures.White();
    const Vector2 origin = Flat(corners[0]);
    const Vector2 across = Flat(corners[3]) - origin;
    const Vector2 up = Flat(corners[1]) - origin;
    // The points lie in the unit square, three per triangle. The same p places the vertex and
    // picks its texture coordinate, so a partial fill cuts the picture off instead of squeezing
    // it.
    for (const Vector2& p : FillShape(image.fill, image.fillAmount, image.fillClockwise)) {
        const Vector2 at = origin + across * p.x + up * p.y;
        Push(texture.name, {at.x, at.y, math::Lerp(u0, u1, p.x), math::Lerp(v0, v1, p.y), color.r, color.g, color.b,
                            color.a, 0});
    }
}

void CanvasRenderer::AddBars(const BarBatch& bars, Color color)
{
    barPoints.clear();
    AppendBarTriangles(bars, color, barPoints);
    const GLuint white = textures.White().name;
    for (const ColouredPoint& p : barPoints) {
        // Bar points go in as they are, not mapped through the element's corners. The middle of
        // the white texture leaves the vertex colour unchanged.
        Push(white, {p.at.x, p.at.y, 0.5f, 0.5f, p.color.r, p.color.g, p.color.b, p.color.a, 0});
    }
}

void CanvasRenderer::AddText(const Text& text, Color color, const Corners& corners, Vector2 rectSize)
{
    if (text.text.empty() || rectSize.x <= 0 || rectSize.y <= 0) return;
    Font* font = fonts.Get(text.font.empty() ? defaultFont : folder + "/" + text.font);
    if (!font) return;
    const Vector2 origin = Flat(corners[0]);
    const Vector2 across = Flat(corners[3]) - origin;
    const Vector2 up = Flat(corners[1]) - origin;
    const float widthPx = across.Magnitude(), heightPx = up.Magnitude();
    // A rectangle scaled to nothing has no direction, and the next line would divide by zero.
    if (widthPx <= 0 || heightPx <= 0) return;
    const Vector2 ex = across / widthPx, ey = up / heightPx;
    const int pixelHeight = TextPixelHeight(text, widthPx, rectSize.x);
    // Axis-aligned text sits on whole pixels, which keeps small sizes crisp.
    const bool snap = std::fabs(ex.y) < 1e-4f && std::fabs(ey.x) < 1e-4f;

    const TextBox box = TextBoxFor(text, widthPx, heightPx, rectSize.x, *font);
    const auto advance = [&](char32_t c) { return fonts.Advance(*font, c, pixelHeight); };
    for (const PlacedGlyph& placed : LayOutText(DecodeUtf8(text.text), box, advance)) {
        const AtlasGlyph& g = fonts.Glyph(*font, placed.codepoint, pixelHeight);
        if (!g.present) continue;
        float x = placed.penX + g.left, y = placed.baselineY + g.bottom;
        if (snap) {
            // Rounds the position on screen, not the offset: with the origin at 10.3 and x at 5.4,
            // the sum 15.7 becomes 16 and x becomes 5.7.
            x = std::round(origin.x + x) - origin.x;
            y = std::round(origin.y + y) - origin.y;
        }
        const Vector2 p00 = origin + ex * x + ey * y;
        const Vector2 p10 = p00 + ex * g.width, p01 = p00 + ey * g.height, p11 = p10 + ey * g.height;
        const GLuint atlas = fonts.TextureName();
        const auto vertex = [&](Vector2 p, float u, float v) {
            // The last value, coverage, is 1 for glyphs and 0 for images and bars.
            Push(atlas, {p.x, p.y, u, v, color.r, color.g, color.b, color.a, 1});
        };
        // Two triangles share the diagonal from p00 to p11. The glyph's bottom edge takes v1 and
        // its top edge v0.
        vertex(p00, g.u0, g.v1);
        vertex(p01, g.u0, g.v0);
        vertex(p11, g.u1, g.v0);
        vertex(p00, g.u0, g.v1);
        vertex(p11, g.u1, g.v0);
        vertex(p10, g.u1, g.v1);
    }
}

void CanvasRenderer::Flush(int width, int height)
{
    if (vertices.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives 0.5
    // + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Vector2 size{static_cast<float>(width), static_cast<float>(height)};
    // Uniform values belong to a program, so both need them before the runs switch between the
    // two.
    for (ShaderProgram* p : {&program, &plain}) {
        p->Use();
        p->Set("uScreenSize", size);
        p->Set("uTexture", 0);
    }
    glActiveTexture(GL_TEXTURE0);
    const GLuint white = textures.White().name;
    const ShaderProgram* current = nullptr;
    glBindVertexArray(vertexArray.Name());
    StreamBuffer(GL_ARRAY_BUFFER, vertexBuffer.Name(), vertices.data(), vertices.size(), sizeof(Vertex), capacity);
    for (const Run& run : runs) {
        const ShaderProgram* wanted = run.texture == white ? &plain : &program;
        if (wanted != current) wanted->Use();
        current = wanted;
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++drawCalls;
    }
    // Blending and depth writes are put back, as a later depth clear would do nothing with the
    // mask off. Depth testing and face culling stay disabled on return.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

} // namespace gw
