#pragma once
// Draws every active canvas of the Screen over the scene, in the Screen's canvas order and each
// canvas's drawing order (Canvas.h): images with their sprites, fills and tints, texts, bar batches, all with
// their canvas groups' alpha. Geometry follows the elements' world corners, so rotated and scaled
// elements draw as they are laid out. Everything of one frame goes into one vertex stream, drawn
// in runs that share a texture: a screen of buttons and labels costs a handful of draws.

#include <array>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "render/BarGeometry.h"
#include "render/FontAtlas.h"
#include "render/GlContext.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"

namespace gw {

class BarBatch;
class Canvas;
class Image;
class Screen;
class Text;

class CanvasRenderer {
public:
    // `contentFolder`: where sprites and fonts named by the scene are found.
    CanvasRenderer(GlDialect dialect, const std::string& contentFolder, ProgramBinaryCache* programs = nullptr);

    // Into the bound framebuffer, whose viewport is `widthPixels` x `heightPixels` (the Screen's size).
    void Draw(const Screen& screen, int widthPixels, int heightPixels);

    int DrawCalls() const { return drawCalls; }
    bool Ready() const { return static_cast<bool>(program); }
    // The font of texts that name none: the content's DejaVu Sans, else the system's.
    const std::string& DefaultFontPath() const { return defaultFont; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float coverage;
    };
    struct Run {
        GLuint texture;
        std::size_t first, count;
    };
    using Corners = std::array<Vector3, 4>;   // bottom-left, top-left, top-right, bottom-right

    void AddCanvas(const Canvas& canvas);
    void AddImage(const Image& image, Color color, const Corners& corners);
    void AddText(const Text& text, Color color, const Corners& corners, Vector2 rectSize);
    void AddBars(const BarBatch& bars, Color color);
    void Push(GLuint texture, const Vertex& v);
    void Flush(int width, int height);

    std::string folder;
    std::string defaultFont;
    ShaderProgram program;
    ShaderProgram plain;       // for runs of rectangles without a picture
    TextureCache textures;
    FontAtlas fonts;
    GlObject vertexArray;
    GlObject vertexBuffer;
    std::size_t capacity = 0;   // vertices the buffer holds
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
    std::vector<ColouredPoint> barPoints;   // kept between frames for its capacity
    int drawCalls = 0;
};

} // namespace gw
