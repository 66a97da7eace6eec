#pragma once
// What the battle logic takes for granted of its scene, checked once after loading (the list is
// in GameScene.h). Internal to the content builder.

#include <map>
#include <string>

namespace gw {

class GameObject;
class Scene;

// The file each root object came from, for naming files in messages.
using RootFiles = std::map<const GameObject*, std::string>;

// "<file>: <object path>: <what>", the file being that of the object's root.
std::string Located(const RootFiles& files, const GameObject& object, const std::string& what);

// Empty when the scene holds, else the first fault: "<file>: <object path>: <what>".
std::string CheckGameScene(const Scene& scene, const RootFiles& files);

} // namespace gw
