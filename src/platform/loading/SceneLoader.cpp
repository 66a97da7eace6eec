#include "platform/loading/SceneLoader.h"

#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"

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
        auto json = std::make_unique<nlohmann::json>(
            nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true));
        if (!json->is_object()) throw ContentError("the file must hold one JSON object");
        return json;
    } catch (const nlohmann::json::parse_error& e) {
        throw LocatedError{fileName, "", std::string("not valid JSON: ") + e.what()};
    } catch (const ContentError& e) {
        throw LocatedError{fileName, "", e.what()};
    }
}

// Lays an instance entry over a prefab's root entry (see SceneLoader.h for the rules).
void MergeOver(nlohmann::json& base, const nlohmann::json& over)
{
    for (const auto& [key, value] : over.items()) {
        if (key == "components" && value.is_array() && base.contains(key) && base[key].is_array()) {
            std::vector<bool> taken(base[key].size(), false);
            for (const auto& component : value) {
                bool merged = false;
                for (std::size_t i = 0; i < base[key].size() && !merged; ++i) {
                    nlohmann::json& own = base[key][i];
                    if (taken[i] || !component.is_object() || !own.is_object() || !component.contains("type") ||
                        own.value("type", nlohmann::json()) != component["type"]) {
                        continue;
                    }
                    for (const auto& [field, fieldValue] : component.items()) own[field] = fieldValue;
                    taken[i] = merged = true;
                }
                if (!merged) base[key].push_back(component);
            }
        } else if (key == "children" && value.is_array() && base.contains(key) && base[key].is_array()) {
            for (const auto& child : value) {
                nlohmann::json* same = nullptr;
                for (auto& own : base[key]) {
                    if (child.is_object() && own.is_object() && child.contains("name") && own.contains("name") &&
                        own["name"] == child["name"]) {
                        same = &own;
                        break;
                    }
                }
                if (same) {
                    MergeOver(*same, child);
                } else {
                    base[key].push_back(child);
                }
            }
        } else {
            base[key] = value;
        }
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
        return {false, path + ": " + e.what(), {}, {}};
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
        return {false, e.Text(), {}, {}};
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
    // Expanded prefab entries; a deque, so the entries that pending components point at stay put.
    std::deque<nlohmann::json> expanded;
    std::map<std::string, std::unique_ptr<nlohmann::json>> prefabFiles;

    // The entry with its prefab (and the prefab's own prefab ...) laid under it. `chain` holds the
    // prefab files whose objects are being built; the files expanded here are appended to it.
    std::function<nlohmann::json(const Document&, const nlohmann::json&, const std::string&, std::vector<std::string>&)>
        expandPrefab = [&](const Document& doc, const nlohmann::json& entry, const std::string& where,
                           std::vector<std::string>& chain) -> nlohmann::json {
        if (!entry["prefab"].is_string()) throw LocatedError{doc.fileName, where, "\"prefab\" must be a file name"};
        const std::string file = entry["prefab"].get<std::string>();
        for (const std::string& open : chain) {
            if (open == file) throw LocatedError{file, "", "uses itself as a prefab through other prefabs"};
        }
        auto cached = prefabFiles.find(file);
        if (cached == prefabFiles.end()) {
            std::string text;
            try {
                text = ReadTextFile(contentFolder + "/" + file);
            } catch (const ContentError& e) {
                throw LocatedError{doc.fileName, where, "prefab: " + std::string(e.what())};
            }
            auto json = Parse(text, file);
            for (const auto& [key, unused] : json->items()) {
                if (key != "objects") throw LocatedError{file, "", "a prefab holds only \"objects\", not \"" + key + "\""};
            }
            if (!json->contains("objects") || !(*json)["objects"].is_array() || (*json)["objects"].size() != 1) {
                throw LocatedError{file, "", "a prefab holds exactly one object"};
            }
            cached = prefabFiles.emplace(file, std::move(json)).first;
        }
        const nlohmann::json& root = (*cached->second)["objects"][0];
        if (!root.is_object()) throw LocatedError{file, "", "a prefab's object must be a JSON object"};
        chain.push_back(file);
        nlohmann::json base = root.contains("prefab") ? expandPrefab(doc, root, where, chain) : root;
        nlohmann::json over = entry;
        over.erase("prefab");
        MergeOver(base, over);
        return base;
    };

    try {
        // Pass 1: objects, transforms, models and empty components. `openPrefabs`: the prefab files
        // whose objects are being built, so a prefab that contains itself is caught.
        std::vector<std::string> openPrefabs;
        std::function<void(const Document&, const nlohmann::json&, GameObject&, const std::string&)> build =
            [&](const Document& doc, const nlohmann::json& given, GameObject& parent, const std::string& parentPath) {
                const nlohmann::json* use = &given;
                const std::vector<std::string> outerPrefabs = openPrefabs;
                if (given.is_object() && given.contains("prefab")) {
                    const std::string name = given.value("name", std::string());
                    const std::string where = parentPath.empty() ? name : parentPath + "/" + name;
                    expanded.push_back(expandPrefab(doc, given, where, openPrefabs));
                    use = &expanded.back();
                }
                const nlohmann::json& entry = *use;
                if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
                    throw LocatedError{doc.fileName, parentPath, "every object needs a \"name\""};
                }
                const std::string name = entry["name"].get<std::string>();
                const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
                GameObject& object = scene.CreateObject(name, &parent);
                if (&parent == &holder) {
                    result.roots.push_back(&object);
                    result.rootFiles.push_back(doc.fileName);
                }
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
                openPrefabs = outerPrefabs;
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
        return {false, e.Text(), {}, {}};
    }

    // Release: each root leaves the inactive holder and wakes with its children.
    for (GameObject* root : result.roots) root->SetParent(nullptr, false);
    scene.Destroy(holder);
    result.ok = true;
    return result;
}

} // namespace gw
