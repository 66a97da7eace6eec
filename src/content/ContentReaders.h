#pragma once
// Readers for the values content files give that the engine's own readers do not cover: colours,
// sprites and keyframed clips written inline. Found by the field registrations through argument-
// dependent lookup, like the engine's readers.

#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/animation/AnimationClip.h"
#include "platform/canvas/Sprite.h"
#include "platform/core/Color.h"
#include "platform/loading/TypeRegistry.h"

namespace gw {

// [r, g, b] or [r, g, b, a], linear, each 0 to 1.
void ReadValue(const ContentValue& value, Color& out, ContentContext& context);

// "sprites/coin.png", or {"texture": "sprites/atlas.png", "region": [x, y, width, height]} for a
// part of it (texture pixels, origin bottom-left). The file is checked through the AssetCache's
// Sprite loader, so a missing picture is a content error; null or "" leaves the sprite empty.
void ReadValue(const ContentValue& value, Sprite& out, ContentContext& context);

// A clip written in the file, for the cameras' flights:
//     {"name": "CamAnimGreenArcher", "loop": false,
//      "position": [[seconds, x, y, z], ...], "rotation": [[seconds, x, y, z], ...]}
// Positions are local to the animated object's parent; rotations are local Euler degrees. Keys
// animate the object that plays the clip itself (the empty track path). Its length is its last key.
std::shared_ptr<const AnimationClip> ReadInlineClip(const ContentValue& value);

} // namespace gw

namespace gw {

// An enumeration written by name ("Archer") or by its number (1); anything else is a content error
// listing the names.
template <class E>
E ReadEnum(const ContentValue& value, std::initializer_list<std::pair<const char*, E>> names)
{
    std::string known;
    for (const auto& [name, e] : names) {
        if (value.IsString() ? value.AsString() == name
                             : value.IsNumber() && value.AsNumber() == static_cast<double>(static_cast<int>(e))) {
            return e;
        }
        known += (known.empty() ? "" : ", ") + std::string(name);
    }
    throw ContentError("expected one of " + known + ", got " + value.Describe());
}

// A field of a registered type read through a setter of the class: builder.Setter(name, Via(&T::Set)).
template <class T, class V>
auto Via(void (T::*set)(V))
{
    return [set](T& target, const ContentValue& value, ContentContext& context) {
        std::remove_cvref_t<V> v{};
        ReadValue(value, v, context);
        (target.*set)(v);
    };
}

// The "enabled" switch every component but the Transform has.
template <class T>
void EnabledField(TypeBuilder<T>& builder)
{
    builder.Setter("enabled", [](T& c, const ContentValue& v, ContentContext&) { c.SetEnabled(v.AsBool()); });
}

} // namespace gw
