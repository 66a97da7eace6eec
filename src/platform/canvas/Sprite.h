#pragma once
// A picture for an Image: a named image file and the part of it to show. Only a reference; the
// renderer loads and caches the file, so sprites are cheap to copy and compare.

#include <string>

#include "platform/core/Rect.h"

namespace gw {

struct Sprite {
    // Image file relative to the content folder, for example "ui/hand1.png". Empty: no picture, the
    // Image draws a plain rectangle of its colour.
    std::string texture;
    // In texture pixels, origin at the bottom-left of the file. Zero size: the whole file.
    Rect region;

    bool Empty() const { return texture.empty(); }
    bool operator==(const Sprite&) const = default;
};

} // namespace gw
