#pragma once
// The pixels of a drawn frame, read back from the bound framebuffer (screenshots, the
// --screenshot flag, rendering tests), and PNG files of them.

#include <cstdint>
#include <string>
#include <vector>

namespace gw {

// RGB, 8 bits a channel, rows from the top of the picture down (as image files store them).
struct CapturedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    // `y` counts from the top row.
    const std::uint8_t* Pixel(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Reads `width` x `height` pixels from the bottom-left corner of the bound read framebuffer (the
// back buffer of the window before it is shown, or a render target). Waits for drawing to finish.
CapturedImage CaptureFrame(int width, int height);

// False, with `error` set, when the file cannot be written.
bool WritePng(const CapturedImage& image, const std::string& path, std::string& error);

} // namespace gw
