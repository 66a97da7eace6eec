// Writes the application icon as a PNG of the given size, run by the build for each hicolor size:
//   gw_make_icon SIZE OUT.png [SOURCE.png]
// With SOURCE (the content's app_icon sprite) it is scaled to SIZE; without, a castle gate on a
// shield is drawn, supersampled so its edges are smooth at every size.

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

// Colour of the icon at (x, y) in 0..1 from the top-left corner.
Rgba Shade(float x, float y)
{
    const Rgba clear{0, 0, 0, 0};
    const Rgba sky{0.16f, 0.32f, 0.62f, 1}, rim{0.85f, 0.68f, 0.2f, 1};
    const Rgba stone{0.72f, 0.7f, 0.66f, 1}, dark{0.22f, 0.14f, 0.08f, 1};
    // A rounded square.
    const float cx = std::fabs(x - 0.5f), cy = std::fabs(y - 0.5f);
    const float corner = 0.16f;
    const float qx = std::max(cx - (0.5f - corner), 0.0f), qy = std::max(cy - (0.5f - corner), 0.0f);
    const float outside = std::sqrt(qx * qx + qy * qy) - corner + 0.02f;
    if (outside > 0) return clear;
    if (outside > -0.04f) return rim;
    // Two towers with merlons and a wall between them, a gate with a round top.
    const bool tower = (x > 0.16f && x < 0.36f) || (x > 0.64f && x < 0.84f);
    const bool merlon = tower && y > 0.2f && y < 0.28f && std::fmod(x * 20, 2.0f) < 1.0f;
    const bool towerBody = tower && y >= 0.28f && y < 0.86f;
    const bool wall = x >= 0.3f && x <= 0.7f && y > 0.42f && y < 0.86f;
    const float gx = (x - 0.5f) / 0.12f, gy = (y - 0.62f) / 0.12f;
    const bool gate = (std::fabs(gx) < 1 && y > 0.62f && y < 0.86f) || (gx * gx + gy * gy < 1);
    if (gate && wall) return dark;
    if (merlon || towerBody || wall) return stone;
    return sky;
}

std::vector<unsigned char> Draw(int size)
{
    constexpr int Samples = 4;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const Rgba c = Shade((px + (sx + 0.5f) / Samples) / size, (py + (sy + 0.5f) / Samples) / size);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            unsigned char* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
            const float n = Samples * Samples;
            out[0] = static_cast<unsigned char>(a > 0 ? std::lround(255 * r / a) : 0);
            out[1] = static_cast<unsigned char>(a > 0 ? std::lround(255 * g / a) : 0);
            out[2] = static_cast<unsigned char>(a > 0 ? std::lround(255 * b / a) : 0);
            out[3] = static_cast<unsigned char>(std::lround(255 * a / n));
        }
    }
    return pixels;
}

bool Scale(const char* source, int size, std::vector<unsigned char>& pixels)
{
    int w = 0, h = 0, channels = 0;
    unsigned char* image = stbi_load(source, &w, &h, &channels, 4);
    if (!image) return false;
    pixels.resize(static_cast<std::size_t>(size) * size * 4);
    const int ok = stbir_resize_uint8(image, w, h, 0, pixels.data(), size, size, 0, 4);
    stbi_image_free(image);
    return ok != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: gw_make_icon SIZE OUT.png [SOURCE.png]\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "gw_make_icon: size %s is not within 16 to 1024\n", argv[1]);
        return 2;
    }
    std::vector<unsigned char> pixels;
    if (argc < 4 || !Scale(argv[3], size, pixels)) pixels = Draw(size);
    if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "gw_make_icon: %s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
