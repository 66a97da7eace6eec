#pragma once
// Builds scene objects from content files (JSON) and checks them while it goes.
//
// A file holds {"include": [other files], "objects": [object, ...]}. An object is
//     {"name": "Gate", "active": true, "layer": 0, "position": [x, y, z], "rotation": [x, y, z],
//      "scale": [x, y, z], "model": "models/gate.glb", "components": [{"type": "Gate", ...}],
//      "children": [object, ...]}
// where everything but "name" is optional, "rotation" is Euler degrees, and a component's other keys
// are its registered fields. References between objects are paths (see ContentContext) and may
// point into any file of the same load, so every file is built before any field is filled.
// Comments (// and /* */) are allowed, so content can say why a value is what it is.
//
// Prefabs. An object entry {"prefab": "prefabs/tower.json", ...} is the single root object of that
// file (which holds {"objects": [one object]} and no includes) with the entry's other keys laid
// over it: "components" entries override the fields of the prefab's first component of the same
// type not yet overridden (or are added), "children" entries merge into the prefab's child of the
// same name (or are added), and every other key replaces the prefab's. Prefabs may use prefabs.
// Nothing wakes up until the whole load has succeeded: objects are built under an inactive holder
// and released at the end, so each Awake sees every field set. On the first fault the load stops,
// removes what it built and reports the file and the entry.

#include <functional>
#include <string>
#include <vector>

#include "platform/loading/TypeRegistry.h"

namespace gw {

class SceneLoader {
public:
    SceneLoader(Scene& scene, const TypeRegistry& types, AssetCache& assets, std::string contentFolder);

    // Builds the children that a "model" entry asks for under `object`; throws ContentError.
    // Without it, a "model" entry is a content error.
    std::function<void(GameObject& object, const std::string& modelPath)> instantiateModel;

    struct Result {
        bool ok = false;
        std::string error;                 // "<file>: <object path>: <what>" when not ok
        std::vector<GameObject*> roots;    // in file order, includes first
        std::vector<std::string> rootFiles;   // the file of each root, same order
    };
    // `path` is relative to the content folder.
    Result LoadFile(const std::string& path);
    // For tests and tools: a document given as text; includes are still read from the folder.
    Result LoadText(const std::string& text, const std::string& fileName);

    const std::string& ContentFolder() const { return contentFolder; }

private:
    Scene& scene;
    const TypeRegistry& types;
    AssetCache& assets;
    std::string contentFolder;
};

// Reads a whole file; throws ContentError naming it when it cannot.
std::string ReadTextFile(const std::string& path);

} // namespace gw
