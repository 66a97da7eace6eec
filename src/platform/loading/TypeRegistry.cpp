/*
 * Turns content values into typed C++ fields and answers the lookups this needs: shared assets by
 * type and path, objects by path, component types and fields by name. The readers either assign
 * the output or throw ContentError, with the offending value described where its shape or range is
 * wrong. Object paths resolve against the context's current object and file roots, so both must be
 * set before a field that holds a reference is read.
 */
#include "platform/loading/TypeRegistry.h"

#include <cmath>

#include "platform/core/Scene.h"

namespace gw {

std::shared_ptr<void> AssetCache::GetErased(std::type_index type, const std::string& path)
{
    // The type is part of the key, so one path requested as two asset types gives two separate
    // entries.
    const auto key = std::make_pair(type, path);
    if (auto hit = cache.find(key); hit != cache.end()) return hit->second;
    auto loader = loaders.find(type);
    if (loader == loaders.end()) throw ContentError("no loader for assets like \"" + path + "\"");
    std::shared_ptr<void> asset = loader->second(path);
    if (!asset) throw ContentError("asset \"" + path + "\" could not be loaded");
    // Stored only after a successful load, so a path that failed is tried again on the next
    // request.
    cache[key] = asset;
    return asset;
}

GameObject& ContentContext::ResolveObject(const std::string& path) const
{
    if (path.empty()) throw ContentError("empty object path");
    const GameObject* node = nullptr;
    std::string rest = path;
    if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) {
        node = current;
        // Each pass strips one leading step: "../b" moves to the parent and leaves "b" for
        // FindChild. The loop ends early once a root's missing parent makes node null.
        while (node && (rest.rfind("./", 0) == 0 || rest.rfind("../", 0) == 0)) {
            if (rest.rfind("../", 0) == 0) {
                node = node->Parent();
                rest = rest.substr(3);
            } else {
                rest = rest.substr(2);
            }
        }
        if (!node) throw ContentError("\"" + path + "\" climbs above the roots");
        // With nothing left, as in "../", the object reached so far is itself the result.
        if (!rest.empty()) node = node->FindChild(rest);
    } else {
        const std::size_t slash = rest.find('/');
        const std::string rootName = rest.substr(0, slash);
        // "tower/gun/barrel" splits into root "tower" and below "gun/barrel"; without a slash,
        // below is empty and the root itself is meant.
        const std::string below = slash == std::string::npos ? "" : rest.substr(slash + 1);
        auto pick = [&](const GameObject* root) -> const GameObject* {
            if (root->name != rootName) return nullptr;
            return below.empty() ? root : root->FindChild(below);
        };
        // The file's own roots come first, so they win over scene roots of the same name. A root
        // whose name matches but lacks the child does not end the search, so a later root with
        // that name can still supply it.
        for (const GameObject* root : fileRoots) {
            if ((node = pick(root))) break;
        }
        if (!node) {
            for (const GameObject* root : scene.Roots()) {
                if ((node = pick(root))) break;
            }
        }
    }
    if (!node) throw ContentError("no object at \"" + path + "\"");
    return const_cast<GameObject&>(*node);
}

// ---- value readers ------------------------------------------------------------------------------

namespace {
float Number(const ContentValue& v)
{
    const double d = v.AsNumber();
    if (!std::isfinite(d)) throw ContentError("number is not finite");
    return static_cast<float>(d);
}
} // namespace

void ReadValue(const ContentValue& value, int& out, ContentContext&)
{
    const double d = value.AsNumber();
    // NaN fails the first test because it never equals itself, and infinity fails the range tests.
    // The range must hold before the cast, since converting an out-of-range double to int is
    // undefined. 3.0 passes, 3.5 throws.
    if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) {
        throw ContentError("expected a whole number, got " + value.Describe());
    }
    out = static_cast<int>(d);
}

void ReadValue(const ContentValue& value, float& out, ContentContext&)
{
    out = Number(value);
}

void ReadValue(const ContentValue& value, double& out, ContentContext&)
{
    out = value.AsNumber();
}

void ReadValue(const ContentValue& value, bool& out, ContentContext&)
{
    out = value.AsBool();
}

void ReadValue(const ContentValue& value, std::string& out, ContentContext&)
{
    out = value.AsString();
}

void ReadValue(const ContentValue& value, Vector2& out, ContentContext&)
{
    if (value.Size() != 2) throw ContentError("expected [x, y], got " + value.Describe());
    out = {Number(value[0]), Number(value[1])};
}

void ReadValue(const ContentValue& value, Vector3& out, ContentContext&)
{
    // A single number fills all three axes, so 2 reads as [2, 2, 2]; handy for uniform scale.
    if (value.IsNumber()) {
        const float s = Number(value);
        out = {s, s, s};
        return;
    }
    if (value.Size() != 3) throw ContentError("expected [x, y, z], got " + value.Describe());
    out = {Number(value[0]), Number(value[1]), Number(value[2])};
}

void ReadValue(const ContentValue& value, Quaternion& out, ContentContext&)
{
    const std::size_t n = value.Size();
    // The element count alone selects the form: three numbers are Euler degrees, four are x, y, z,
    // w and get normalized, so content need not supply unit length.
    if (n == 3) {
        out = Quaternion::Euler(Number(value[0]), Number(value[1]), Number(value[2]));
    } else if (n == 4) {
        out = Quaternion(Number(value[0]), Number(value[1]), Number(value[2]), Number(value[3])).Normalized();
    } else {
        throw ContentError("expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got " +
                           value.Describe());
    }
}

// ---- registry -----------------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const
{
    // Later entries win, so a derived type can replace an inherited field's reader.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        if (it->name == fieldName) return &*it;
    }
    return nullptr;
}

// Returns null for an unregistered name; the registry keeps ownership of the result.
const TypeInfo* TypeRegistry::Find(const std::string& name) const
{
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

} // namespace gw
