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
// Nothing wakes up until the whole load has succeeded: objects are built under an inactive holder
// and released at the end, so each Awake sees every field set. On the first fault the load stops,
// removes what it built and reports the file and the entry.

#include <functional>
#include <string>
#include <vector>

#include "platform/TypeRegistry.h"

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
    };
    // `path` is relative to the content folder.
    Result LoadFile(const std::string& path);
    // For tests and tools: a document given as text; includes are still read from the folder.
    Result LoadText(const std::string& text, const std::string& fileName);

    const std::string& ContentFolder() const { return contentFolder; }

private:
    struct Document;
    struct PendingComponent;
    Result Load(std::vector<Document>& documents);

    Scene& scene;
    const TypeRegistry& types;
    AssetCache& assets;
    std::string contentFolder;
};

// Reads a whole file; throws ContentError naming it when it cannot.
std::string ReadTextFile(const std::string& path);

} // namespace gw
