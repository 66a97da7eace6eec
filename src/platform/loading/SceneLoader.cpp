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

namespace {

using Json = nlohmann::json;

struct Document {
    std::string fileName;
    std::unique_ptr<Json> json;
};

// A fault with the place it was found, so the message can name the file and the entry.
struct LocatedError {
    std::string fileName;
    std::string where;
    std::string what;
    std::string Text() const { return fileName + ": " + (where.empty() ? "" : where + ": ") + what; }
};

const std::set<std::string> ObjectKeys = {"name",  "active", "layer",      "position", "rotation",
                                          "scale", "model",  "components", "children"};

std::string ChildPath(const std::string& parentPath, const std::string& name)
{
    return parentPath.empty() ? name : parentPath + "/" + name;
}

std::unique_ptr<Json> Parse(const std::string& text, const std::string& fileName)
{
    try {
        auto json = std::make_unique<Json>(
            Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true));
        if (!json->is_object()) throw ContentError("the file must hold one JSON object");
        return json;
    } catch (const Json::parse_error& e) {
        throw LocatedError{fileName, "", std::string("not valid JSON: ") + e.what()};
    } catch (const ContentError& e) {
        throw LocatedError{fileName, "", e.what()};
    }
}

// ---- prefab expansion ---------------------------------------------------------------------------

// A "components" list laid over another: each entry overrides the first component of its type
// that no earlier entry took, or is added.
void MergeComponents(Json& base, const Json& over)
{
    std::vector<bool> taken(base.size(), false);
    for (const auto& component : over) {
        bool merged = false;
        for (std::size_t i = 0; i < base.size() && !merged; ++i) {
            Json& own = base[i];
            if (taken[i] || !component.is_object() || !own.is_object() || !component.contains("type") ||
                own.value("type", Json()) != component["type"]) {
                continue;
            }
            for (const auto& [field, fieldValue] : component.items()) own[field] = fieldValue;
            taken[i] = merged = true;
        }
        if (!merged) base.push_back(component);
    }
}

void MergeOver(Json& base, const Json& over);

// A "children" list laid over another: each entry merges into the child of the same name, or is
// added.
void MergeChildren(Json& base, const Json& over)
{
    for (const auto& child : over) {
        Json* same = nullptr;
        for (auto& own : base) {
            if (child.is_object() && own.is_object() && child.contains("name") && own.contains("name") &&
                own["name"] == child["name"]) {
                same = &own;
                break;
            }
        }
        if (same) {
            MergeOver(*same, child);
        } else {
            base.push_back(child);
        }
    }
}

// Lays an instance entry over a prefab's root entry (see SceneLoader.h for the rules).
void MergeOver(Json& base, const Json& over)
{
    for (const auto& [key, value] : over.items()) {
        const bool bothLists = value.is_array() && base.contains(key) && base[key].is_array();
        if (key == "components" && bothLists) {
            MergeComponents(base[key], value);
        } else if (key == "children" && bothLists) {
            MergeChildren(base[key], value);
        } else {
            base[key] = value;
        }
    }
}

// The prefab files of one load, each read and checked once.
class PrefabFiles {
public:
    explicit PrefabFiles(const std::string& contentFolder) : contentFolder(contentFolder) {}

    // The entry with its prefab (and the prefab's own prefab ...) laid under it. `chain` holds the
    // prefab files whose objects are being built; the files expanded here are appended to it.
    Json Expand(const Document& doc, const Json& entry, const std::string& where, std::vector<std::string>& chain)
    {
        if (!entry["prefab"].is_string()) throw LocatedError{doc.fileName, where, "\"prefab\" must be a file name"};
        const std::string file = entry["prefab"].get<std::string>();
        for (const std::string& open : chain) {
            if (open == file) throw LocatedError{file, "", "uses itself as a prefab through other prefabs"};
        }
        const Json& root = RootObject(doc, file, where);
        chain.push_back(file);
        Json base = root.contains("prefab") ? Expand(doc, root, where, chain) : root;
        Json over = entry;
        over.erase("prefab");
        MergeOver(base, over);
        return base;
    }

private:
    // The single object of a prefab file; `doc` and `where` name the entry that asked for it.
    const Json& RootObject(const Document& doc, const std::string& file, const std::string& where)
    {
        auto cached = files.find(file);
        if (cached == files.end()) cached = files.emplace(file, Read(doc, file, where)).first;
        const Json& root = (*cached->second)["objects"][0];
        if (!root.is_object()) throw LocatedError{file, "", "a prefab's object must be a JSON object"};
        return root;
    }

    std::unique_ptr<Json> Read(const Document& doc, const std::string& file, const std::string& where) const
    {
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
        return json;
    }

    const std::string& contentFolder;
    std::map<std::string, std::unique_ptr<Json>> files;
};

// ---- reading the documents ----------------------------------------------------------------------

// A document and everything it includes, includes first, depth first, each file once; a cycle is
// a fault.
class DocumentReader {
public:
    explicit DocumentReader(const std::string& contentFolder) : contentFolder(contentFolder) {}

    std::vector<Document> Read(const std::string& fileName, const std::string& text)
    {
        Add(fileName, text);
        return std::move(documents);
    }

private:
    void Add(const std::string& name, const std::string& body)
    {
        for (const std::string& open : chain) {
            if (open == name) throw LocatedError{name, "", "includes itself through other files"};
        }
        if (!seen.insert(name).second) return;
        chain.push_back(name);
        auto json = Parse(body, name);
        if (json->contains("include")) AddIncludes(name, (*json)["include"]);
        for (const auto& [key, unused] : json->items()) {
            if (key != "include" && key != "objects") throw LocatedError{name, "", "unknown key \"" + key + "\""};
        }
        documents.push_back({name, std::move(json)});
        chain.pop_back();
    }

    void AddIncludes(const std::string& name, const Json& includes)
    {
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
            Add(other, otherText);
        }
    }

    const std::string& contentFolder;
    std::set<std::string> seen;
    std::vector<std::string> chain;   // the files being read, outermost first
    std::vector<Document> documents;
};

// ---- building the objects -----------------------------------------------------------------------

// A component created while the objects are built, whose fields are filled once they all exist.
struct PendingComponent {
    const Document* document;
    std::string objectPath;
    GameObject* object;
    Component* component;
    const TypeInfo* type;
    const Json* entry;
};

using ModelInstantiator = std::function<void(GameObject& object, const std::string& modelPath)>;

// One load of a set of documents. Everything is built under an inactive holder and released only
// when every field is set, so nothing wakes up half-filled; on a fault the holder is destroyed.
class SceneBuild {
public:
    SceneBuild(Scene& scene, const TypeRegistry& types, AssetCache& assets, const std::string& contentFolder,
               const ModelInstantiator& instantiateModel)
        : scene(scene), types(types), instantiateModel(instantiateModel), context(scene, assets),
          prefabs(contentFolder), holder(scene.CreateObject("(loading)"))
    {
        holder.SetActive(false);
    }

    SceneLoader::Result Run(const std::vector<Document>& documents)
    {
        try {
            for (const Document& doc : documents) BuildDocument(doc);
            FillFields();
        } catch (const LocatedError& e) {
            scene.Destroy(holder);
            return {false, e.Text(), {}, {}};
        }
        Release();
        return std::move(result);
    }

private:
    // Objects, transforms, models and empty components of one document's objects.
    void BuildDocument(const Document& doc)
    {
        if (!doc.json->contains("objects")) return;
        const auto& objects = (*doc.json)["objects"];
        if (!objects.is_array()) throw LocatedError{doc.fileName, "", "\"objects\" must be a list"};
        for (const auto& entry : objects) BuildObject(doc, entry, holder, "");
    }

    void BuildObject(const Document& doc, const Json& given, GameObject& parent, const std::string& parentPath)
    {
        const std::vector<std::string> outerPrefabs = openPrefabs;
        const Json& entry = ExpandedEntry(doc, given, parentPath);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            throw LocatedError{doc.fileName, parentPath, "every object needs a \"name\""};
        }
        const std::string name = entry["name"].get<std::string>();
        const std::string path = ChildPath(parentPath, name);
        GameObject& object = scene.CreateObject(name, &parent);
        if (&parent == &holder) {
            result.roots.push_back(&object);
            result.rootFiles.push_back(doc.fileName);
        }
        try {
            ApplyObjectValues(entry, object);
        } catch (const ContentError& e) {
            throw LocatedError{doc.fileName, path, e.what()};
        }
        if (entry.contains("components")) CreateComponents(doc, entry["components"], object, path);
        if (entry.contains("children")) BuildChildren(doc, entry["children"], object, path);
        openPrefabs = outerPrefabs;
    }

    // `given` itself, or its prefab expanded with `given` laid over it. An expansion opens its
    // prefab files in `openPrefabs` until the object is built, so a prefab that contains itself is
    // caught.
    const Json& ExpandedEntry(const Document& doc, const Json& given, const std::string& parentPath)
    {
        if (!given.is_object() || !given.contains("prefab")) return given;
        const std::string where = ChildPath(parentPath, given.value("name", std::string()));
        expanded.push_back(prefabs.Expand(doc, given, where, openPrefabs));
        return expanded.back();
    }

    // Everything of an object entry but its components and children; throws ContentError.
    void ApplyObjectValues(const Json& entry, GameObject& object)
    {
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
    }

    // The components, empty: their fields may refer to objects not built yet.
    void CreateComponents(const Document& doc, const Json& list, GameObject& object, const std::string& path)
    {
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

    void BuildChildren(const Document& doc, const Json& children, GameObject& object, const std::string& path)
    {
        if (!children.is_array()) throw LocatedError{doc.fileName, path, "\"children\" must be a list"};
        for (const auto& child : children) BuildObject(doc, child, object, path);
    }

    // The fields of every component, now that every object of every file exists.
    void FillFields()
    {
        context.fileRoots = result.roots;
        for (const PendingComponent& p : pending) FillFields(p);
    }

    void FillFields(const PendingComponent& p)
    {
        context.current = p.object;
        for (const auto& [key, value] : p.entry->items()) {
            if (key == "type") continue;
            const FieldInfo* field = p.type->FindField(key);
            const std::string where = p.objectPath + ": " + p.type->name + "." + key;
            if (!field) {
                throw LocatedError{p.document->fileName, p.objectPath, p.type->name + " has no field \"" + key + "\""};
            }
            try {
                field->assign(*p.component, ContentValue(&value), context);
            } catch (const ContentError& e) {
                throw LocatedError{p.document->fileName, where, e.what()};
            }
        }
    }

    // Each root leaves the inactive holder and wakes with its children.
    void Release()
    {
        for (GameObject* root : result.roots) root->SetParent(nullptr, false);
        scene.Destroy(holder);
        result.ok = true;
    }

    Scene& scene;
    const TypeRegistry& types;
    const ModelInstantiator& instantiateModel;   // may be empty: then a "model" entry is a fault
    ContentContext context;
    PrefabFiles prefabs;
    GameObject& holder;
    SceneLoader::Result result;
    std::vector<PendingComponent> pending;
    // Expanded prefab entries; a deque, so the entries that pending components point at stay put.
    std::deque<Json> expanded;
    std::vector<std::string> openPrefabs;   // the prefab files whose objects are being built
};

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
        documents = DocumentReader(contentFolder).Read(fileName, text);
    } catch (const LocatedError& e) {
        return {false, e.Text(), {}, {}};
    }
    return SceneBuild(scene, types, assets, contentFolder, instantiateModel).Run(documents);
}

} // namespace gw
