#include "platform/SceneLoader.h"

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Scene.h"

namespace gw {

struct SceneLoader::Document {
    std::string fileName;
    std::unique_ptr<nlohmann::json> json;
};

struct SceneLoader::PendingComponent {
    const Document* document;
    std::string objectPath;
    GameObject* object;
    Component* component;
    const TypeInfo* type;
    const nlohmann::json* entry;
};

namespace {

// A fault with the place it was found, so the message can name the file and the entry.
struct LocatedError {
    std::string fileName;
    std::string where;
    std::string what;
    std::string Text() const { return fileName + ": " + (where.empty() ? "" : where + ": ") + what; }
};

const std::set<std::string> ObjectKeys = {"name",  "active", "layer",      "position", "rotation",
                                          "scale", "model",  "components", "children"};

std::unique_ptr<nlohmann::json> Parse(const std::string& text, const std::string& fileName)
{
    try {
        auto json = std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
        if (!json->is_object()) throw ContentError("the file must hold one JSON object");
        return json;
    } catch (const nlohmann::json::parse_error& e) {
        throw LocatedError{fileName, "", std::string("not valid JSON: ") + e.what()};
    } catch (const ContentError& e) {
        throw LocatedError{fileName, "", e.what()};
    }
}

} // namespace

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError("cannot open \"" + path + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ContentError("cannot read \"" + path + "\"");
    return text.str();
}

SceneLoader::SceneLoader(Scene& scene_, const TypeRegistry& types_, AssetCache& assets_, std::string folder)
    : scene(scene_), types(types_), assets(assets_), contentFolder(std::move(folder))
{
}

SceneLoader::Result SceneLoader::LoadFile(const std::string& path)
{
    try {
        return LoadText(ReadTextFile(contentFolder + "/" + path), path);
    } catch (const ContentError& e) {
        return {false, path + ": " + e.what(), {}};
    }
}

SceneLoader::Result SceneLoader::LoadText(const std::string& text, const std::string& fileName)
{
    std::vector<Document> documents;
    try {
        // Includes first, depth first, each file once; a cycle is a fault.
        std::set<std::string> seen;
        std::vector<std::string> chain;
        std::function<void(const std::string&, const std::string&)> add = [&](const std::string& name,
                                                                              const std::string& body) {
            for (const std::string& open : chain) {
                if (open == name) throw LocatedError{name, "", "includes itself through other files"};
            }
            if (!seen.insert(name).second) return;
            chain.push_back(name);
            auto json = Parse(body, name);
            if (json->contains("include")) {
                const auto& includes = (*json)["include"];
                if (!includes.is_array()) throw LocatedError{name, "include", "expected a list of file names"};
                for (const auto& include : includes) {
                    if (!include.is_string()) throw LocatedError{name, "include", "expected a file name"};
                    const std::string other = include.get<std::string>();
                    std::string otherText;
                    try {
                        otherText = ReadTextFile(contentFolder + "/" + other);
                    } catch (const ContentError& e) {
                        throw LocatedError{name, "include", e.what()};
                    }
                    add(other, otherText);
                }
            }
            for (const auto& [key, unused] : json->items()) {
                if (key != "include" && key != "objects") throw LocatedError{name, "", "unknown key \"" + key + "\""};
            }
            documents.push_back({name, std::move(json)});
            chain.pop_back();
        };
        add(fileName, text);
    } catch (const LocatedError& e) {
        return {false, e.Text(), {}};
    }
    return Load(documents);
}

SceneLoader::Result SceneLoader::Load(std::vector<Document>& documents)
{
    GameObject& holder = scene.CreateObject("(loading)");
    holder.SetActive(false);
    Result result;
    std::vector<PendingComponent> pending;
    ContentContext context(scene, assets);

    try {
        // Pass 1: objects, transforms, models and empty components.
        std::function<void(const Document&, const nlohmann::json&, GameObject&, const std::string&)> build =
            [&](const Document& doc, const nlohmann::json& entry, GameObject& parent, const std::string& parentPath) {
                if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
                    throw LocatedError{doc.fileName, parentPath, "every object needs a \"name\""};
                }
                const std::string name = entry["name"].get<std::string>();
                const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
                GameObject& object = scene.CreateObject(name, &parent);
                if (&parent == &holder) result.roots.push_back(&object);
                try {
                    for (const auto& [key, unused] : entry.items()) {
                        if (!ObjectKeys.contains(key)) throw ContentError("unknown key \"" + key + "\"");
                    }
                    context.current = &object;
                    if (entry.contains("active")) object.SetActive(ContentValue(&entry["active"]).AsBool());
                    if (entry.contains("layer")) ReadValue(ContentValue(&entry["layer"]), object.layer, context);
                    Vector3 v;
                    Quaternion q;
                    if (entry.contains("position")) {
                        ReadValue(ContentValue(&entry["position"]), v, context);
                        object.transform().SetLocalPosition(v);
                    }
                    if (entry.contains("rotation")) {
                        ReadValue(ContentValue(&entry["rotation"]), q, context);
                        object.transform().SetLocalRotation(q);
                    }
                    if (entry.contains("scale")) {
                        ReadValue(ContentValue(&entry["scale"]), v, context);
                        object.transform().SetLocalScale(v);
                    }
                    if (entry.contains("model")) {
                        if (!instantiateModel) throw ContentError("models cannot be loaded here");
                        instantiateModel(object, ContentValue(&entry["model"]).AsString());
                    }
                } catch (const ContentError& e) {
                    throw LocatedError{doc.fileName, path, e.what()};
                }
                if (entry.contains("components")) {
                    const auto& list = entry["components"];
                    if (!list.is_array()) throw LocatedError{doc.fileName, path, "\"components\" must be a list"};
                    for (const auto& c : list) {
                        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                            throw LocatedError{doc.fileName, path, "every component needs a \"type\""};
                        }
                        const std::string typeName = c["type"].get<std::string>();
                        const TypeInfo* type = types.Find(typeName);
                        if (!type) throw LocatedError{doc.fileName, path, "unknown component type \"" + typeName + "\""};
                        try {
                            Component& component = type->create(object);
                            pending.push_back({&doc, path, &object, &component, type, &c});
                        } catch (const ContentError& e) {
                            throw LocatedError{doc.fileName, path, e.what()};
                        }
                    }
                }
                if (entry.contains("children")) {
                    const auto& children = entry["children"];
                    if (!children.is_array()) throw LocatedError{doc.fileName, path, "\"children\" must be a list"};
                    for (const auto& child : children) build(doc, child, object, path);
                }
            };
        for (const Document& doc : documents) {
            if (!doc.json->contains("objects")) continue;
            const auto& objects = (*doc.json)["objects"];
            if (!objects.is_array()) throw LocatedError{doc.fileName, "", "\"objects\" must be a list"};
            for (const auto& entry : objects) build(doc, entry, holder, "");
        }

        // Pass 2: fields, now that every object of every file exists.
        context.fileRoots = result.roots;
        for (const PendingComponent& p : pending) {
            context.current = p.object;
            for (const auto& [key, value] : p.entry->items()) {
                if (key == "type") continue;
                const FieldInfo* field = p.type->FindField(key);
                const std::string where = p.objectPath + ": " + p.type->name + "." + key;
                if (!field) throw LocatedError{p.document->fileName, p.objectPath, p.type->name + " has no field \"" + key + "\""};
                try {
                    field->assign(*p.component, ContentValue(&value), context);
                } catch (const ContentError& e) {
                    throw LocatedError{p.document->fileName, where, e.what()};
                }
            }
        }
    } catch (const LocatedError& e) {
        scene.Destroy(holder);
        return {false, e.Text(), {}};
    }

    // Release: each root leaves the inactive holder and wakes with its children.
    for (GameObject* root : result.roots) root->SetParent(nullptr, false);
    scene.Destroy(holder);
    result.ok = true;
    return result;
}

} // namespace gw
