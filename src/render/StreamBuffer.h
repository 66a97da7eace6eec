#pragma once
// Per-frame upload of data that changes every frame (instances, merged geometry, canvas quads).
// The storage is reallocated only when it must grow; otherwise the new data overwrites the old in
// place. Orphaning the storage every frame (glBufferData with null) made Mesa's software driver
// allocate and clear a fresh block each time, which cost more than it saved.

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace gw {

// Binds `buffer` to `target` and uploads `count` elements of `elementBytes` from `data`.
// `capacity` (in elements) is the storage the buffer has now and is updated when it grows.
inline void StreamBuffer(GLenum target, GLuint buffer, const void* data, std::size_t count,
                         std::size_t elementBytes, std::size_t& capacity)
{
    glBindBuffer(target, buffer);
    if (count > capacity) {
        capacity = std::max(count, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity * elementBytes), nullptr, GL_STREAM_DRAW);
    }
    if (count > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(count * elementBytes), data);
}

} // namespace gw
