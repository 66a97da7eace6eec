#pragma once
// Which component types content files may name, and which of their fields a file may set.
//
// Every type registers itself once, by name, with the fields designers fill in:
//     registry.Register<Gate>("Gate").Field("energy", &Gate::energy);
// A registered type can inherit the fields of a registered base with Inherit<Base>(). Field values
// are read by ReadValue overloads: numbers, booleans, strings, vectors, rotations, enums, Refs to
// objects or components (by path), lists of any of these, and shared assets by file name.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/loading/ContentValue.h"

namespace gw {

class Scene;

// Loads shared assets (clips, sounds, sprites, meshes) by file name, once each.
class AssetCache {
public:
    template <class A>
    using Loader = std::function<std::shared_ptr<A>(const std::string& path)>;

    template <class A>
    void SetLoader(Loader<A> loader)
    {
        loaders[std::type_index(typeid(A))] = [loader](const std::string& path) -> std::shared_ptr<void> {
            return loader(path);
        };
    }
    // Throws ContentError when no loader is set for A or the loader returns nothing.
    template <class A>
    std::shared_ptr<A> Get(const std::string& path)
    {
        return std::static_pointer_cast<A>(GetErased(std::type_index(typeid(A)), path));
    }

private:
    std::shared_ptr<void> GetErased(std::type_index type, const std::string& path);
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};

// What a field reader may consult while the loader assigns one component's fields.
class ContentContext {
public:
    ContentContext(Scene& scene, AssetCache& assets) : scene(scene), assets(assets) {}

    // A path of object names: "a/b/c" from the roots of the file being loaded (then of the whole
    // scene), "./b" from the object whose component is being filled, "../b" from its parent.
    // Throws ContentError when nothing is there.
    GameObject& ResolveObject(const std::string& path) const;

    Scene& scene;
    AssetCache& assets;
    GameObject* current = nullptr;                 // owner of the component being filled
    std::vector<GameObject*> fileRoots;            // roots of the file being loaded
};

// ---- value readers ------------------------------------------------------------------------------

void ReadValue(const ContentValue& value, int& out, ContentContext& context);
void ReadValue(const ContentValue& value, float& out, ContentContext& context);
void ReadValue(const ContentValue& value, double& out, ContentContext& context);
void ReadValue(const ContentValue& value, bool& out, ContentContext& context);
void ReadValue(const ContentValue& value, std::string& out, ContentContext& context);
void ReadValue(const ContentValue& value, Vector2& out, ContentContext& context);
void ReadValue(const ContentValue& value, Vector3& out, ContentContext& context);
// [x, y, z] Euler degrees, or [x, y, z, w] as a quaternion.
void ReadValue(const ContentValue& value, Quaternion& out, ContentContext& context);

template <class E>
    requires std::is_enum_v<E>
void ReadValue(const ContentValue& value, E& out, ContentContext& context)
{
    int raw = 0;
    ReadValue(value, raw, context);
    out = static_cast<E>(raw);
}

// null leaves the Ref empty; a path names an object, whose component of type T is taken.
template <class T>
void ReadValue(const ContentValue& value, Ref<T>& out, ContentContext& context)
{
    if (value.IsNull()) {
        out.Reset();
        return;
    }
    const std::string path = value.AsString();
    GameObject& object = context.ResolveObject(path);
    if constexpr (std::is_same_v<T, GameObject>) {
        out = Ref<GameObject>(object);
    } else {
        T* component = object.GetComponent<T>();
        if (!component) throw ContentError("\"" + path + "\" has no component of the type this field needs");
        out = Ref<T>(component);
    }
}

template <class T>
void ReadValue(const ContentValue& value, std::vector<T>& out, ContentContext& context)
{
    out.clear();
    const std::size_t count = value.Size();
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        try {
            ReadValue(value[i], out[i], context);
        } catch (const ContentError& e) {
            throw ContentError("entry " + std::to_string(i) + ": " + e.what());
        }
    }
}

// A shared asset by file name (relative to the content folder); null leaves it empty.
template <class A>
void ReadValue(const ContentValue& value, std::shared_ptr<A>& out, ContentContext& context)
{
    if (value.IsNull()) {
        out.reset();
        return;
    }
    out = context.assets.Get<A>(value.AsString());
}

// ---- types --------------------------------------------------------------------------------------

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const ContentValue&, ContentContext&)> assign;
};

struct TypeInfo {
    std::string name;
    // Adds the component to an object; for the Transform, returns the one the object has.
    std::function<Component&(GameObject&)> create;
    std::vector<FieldInfo> fields;
    std::type_index type = std::type_index(typeid(void));

    const FieldInfo* FindField(const std::string& fieldName) const;
};

class TypeRegistry;

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry(registry), info(info) {}

    template <class M, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(const std::string& name, M C::*member)
    {
        info.fields.push_back({name, [member](Component& c, const ContentValue& v, ContentContext& ctx) {
                                   ReadValue(v, static_cast<T&>(c).*member, ctx);
                               }});
        return *this;
    }
    // A field that needs more than a plain assignment: fn(T&, const ContentValue&, ContentContext&).
    template <class Fn>
    TypeBuilder& Setter(const std::string& name, Fn fn)
    {
        info.fields.push_back({name, [fn](Component& c, const ContentValue& v, ContentContext& ctx) {
                                   fn(static_cast<T&>(c), v, ctx);
                               }});
        return *this;
    }
    // Takes over every field of an already registered base type.
    template <class Base>
        requires std::is_base_of_v<Base, T>
    TypeBuilder& Inherit();

private:
    TypeRegistry& registry;
    TypeInfo& info;
};

class TypeRegistry {
public:
    template <class T>
    TypeBuilder<T> Register(const std::string& name)
    {
        static_assert(std::is_base_of_v<Component, T>, "only components can be named in content");
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = std::type_index(typeid(T));
        if constexpr (std::is_same_v<T, Transform>) {
            info->create = [](GameObject& o) -> Component& { return o.transform(); };
        } else if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
            info->create = [name](GameObject&) -> Component& {
                throw ContentError("type " + name + " cannot be added by content; name a concrete type");
            };
        } else {
            info->create = [](GameObject& o) -> Component& { return o.AddComponent<T>(); };
        }
        TypeInfo& stored = *info;
        byName[name] = std::move(info);
        byType[stored.type] = &stored;
        return TypeBuilder<T>(*this, stored);
    }

    const TypeInfo* Find(const std::string& name) const;
    template <class T>
    const TypeInfo* Find() const
    {
        auto it = byType.find(std::type_index(typeid(T)));
        return it == byType.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};

template <class T>
template <class Base>
    requires std::is_base_of_v<Base, T>
TypeBuilder<T>& TypeBuilder<T>::Inherit()
{
    const TypeInfo* base = registry.template Find<Base>();
    GW_ASSERT(base, "Inherit<Base>() before Base was registered; register base types first");
    for (const FieldInfo& field : base->fields) info.fields.push_back(field);
    return *this;
}

} // namespace gw
