#include "content/ContentReaders.h"

#include <cmath>
#include <string>

namespace gw {

namespace {

float Finite(const ContentValue& v)
{
    const double d = v.AsNumber();
    if (!std::isfinite(d)) throw ContentError("number is not finite");
    return static_cast<float>(d);
}

// [seconds, a, b, c] rows in strictly increasing time.
template <class Add>
void ReadKeys(const ContentValue& rows, const char* what, Add add)
{
    float last = -1;
    for (std::size_t i = 0; i < rows.Size(); ++i) {
        const ContentValue row = rows[i];
        if (row.Size() != 4) {
            throw ContentError(std::string(what) + " key " + std::to_string(i) + ": expected [seconds, x, y, z], got " +
                               row.Describe());
        }
        const float t = Finite(row[0]);
        if (t <= last) throw ContentError(std::string(what) + " key " + std::to_string(i) + ": times must increase");
        last = t;
        add(t, Vector3{Finite(row[1]), Finite(row[2]), Finite(row[3])});
    }
}

} // namespace

void ReadValue(const ContentValue& value, Color& out, ContentContext&)
{
    const std::size_t n = value.Size();
    if (n != 3 && n != 4) throw ContentError("expected a colour [r, g, b] or [r, g, b, a], got " + value.Describe());
    out = Color(Finite(value[0]), Finite(value[1]), Finite(value[2]), n == 4 ? Finite(value[3]) : 1.0f);
}

void ReadValue(const ContentValue& value, Sprite& out, ContentContext& context)
{
    if (value.IsNull() || (value.IsString() && value.AsString().empty())) {
        out = Sprite{};
        return;
    }
    if (value.IsString()) {
        out = *context.assets.Get<Sprite>(value.AsString());
        return;
    }
    for (const std::string& key : value.Keys()) {
        if (key != "texture" && key != "region") throw ContentError("a sprite has no \"" + key + "\"");
    }
    out = *context.assets.Get<Sprite>(value.At("texture").AsString());
    if (value.Has("region")) {
        const ContentValue r = value.At("region");
        if (r.Size() != 4) throw ContentError("expected a region [x, y, width, height], got " + r.Describe());
        out.region = Rect{Finite(r[0]), Finite(r[1]), Finite(r[2]), Finite(r[3])};
    }
}

std::shared_ptr<const AnimationClip> ReadInlineClip(const ContentValue& value)
{
    for (const std::string& key : value.Keys()) {
        if (key != "name" && key != "loop" && key != "position" && key != "rotation") {
            throw ContentError("a clip has no \"" + key + "\"");
        }
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = value.At("name").AsString();
    clip->wrapMode = value.Has("loop") && value.At("loop").AsBool() ? WrapMode::Loop : WrapMode::Once;
    NodeTrack& track = clip->Track("");
    if (value.Has("position")) {
        ReadKeys(value.At("position"), "position", [&](float t, Vector3 p) { track.position.AddKey(t, p); });
    }
    if (value.Has("rotation")) {
        ReadKeys(value.At("rotation"), "rotation",
                 [&](float t, Vector3 e) { track.rotation.AddKey(t, Quaternion::Euler(e)); });
    }
    clip->FitLengthToKeys();
    if (clip->length <= 0) throw ContentError("clip \"" + clip->name + "\" needs keys after 0 seconds");
    return clip;
}

} // namespace gw
