#include "render/FrameCapture.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace gw {

CapturedImage CaptureFrame(int width, int height)
{
    CapturedImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    // RGBA with 4-byte rows is the one read-back format every ES 3.0 implementation must offer.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rgba(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    image.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // GL's first row is the bottom one.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = &rgba[static_cast<std::size_t>(height - 1 - y) * row];
        std::uint8_t* to = &image.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3];
        for (int x = 0; x < width; ++x) {
            to[x * 3 + 0] = from[x * 4 + 0];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    return image;
}

bool WritePng(const CapturedImage& image, const std::string& path, std::string& error)
{
    if (image.width <= 0 || image.height <= 0) {
        error = path + ": nothing was drawn";
        return false;
    }
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3)) {
        error = path + ": " + (errno ? std::strerror(errno) : "cannot be written");
        return false;
    }
    return true;
}

} // namespace gw
