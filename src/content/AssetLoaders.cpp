#include "content/AssetLoaders.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "content/AssetPrefetch.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/canvas/Sprite.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Model.h"
#include "platform/scene3d/ModelLoader.h"

namespace gw {

namespace {

// The readers' messages start with the path they were given; content messages name the file as
// the content does, relative to the content folder.
std::string Relative(const std::string& message, const std::string& fullPath)
{
    if (message.rfind(fullPath, 0) == 0) {
        std::string rest = message.substr(fullPath.size());
        if (rest.rfind(": ", 0) == 0) rest = rest.substr(2);
        return rest;
    }
    return message;
}

bool IsPng(const std::string& path)
{
    static constexpr std::array<unsigned char, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A FIFO would block the read below for good.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    std::array<char, 8> head{};
    if (!in.read(head.data(), head.size())) return false;
    for (std::size_t i = 0; i < Signature.size(); ++i) {
        if (static_cast<unsigned char>(head[i]) != Signature[i]) return false;
    }
    return true;
}

} // namespace

void SetContentLoaders(AssetCache& assets, const std::string& contentFolder, AssetPrefetch* prefetch)
{
    // The cache hands out shared, immutable assets; the loaders give them as non-const only
    // because the cache's erased storage needs it.
    assets.SetLoader<AudioClip>([contentFolder, prefetch](const std::string& path) {
        if (prefetch) {
            if (auto clip = prefetch->TakeClip(path)) return std::const_pointer_cast<AudioClip>(clip);
        }
        const std::string full = contentFolder + "/" + path;
        std::string error;
        auto clip = AudioClip::LoadWav(full, error);
        if (!clip) throw ContentError("sound \"" + path + "\": " + Relative(error, full));
        return std::const_pointer_cast<AudioClip>(clip);
    });
    assets.SetLoader<Model>([contentFolder, prefetch](const std::string& path) {
        if (prefetch) {
            if (auto model = prefetch->TakeModel(path)) return std::const_pointer_cast<Model>(model);
        }
        const std::string full = contentFolder + "/" + path;
        std::string error;
        auto model = ModelLoader::Load(full, error);
        if (!model) throw ContentError("model \"" + path + "\": " + Relative(error, full));
        return std::const_pointer_cast<Model>(model);
    });
    assets.SetLoader<Sprite>([contentFolder](const std::string& path) {
        if (!IsPng(contentFolder + "/" + path)) {
            throw ContentError("sprite \"" + path + "\": no such PNG file, or it cannot be read");
        }
        return std::make_shared<Sprite>(Sprite{path, {}});
    });
}

void InstantiateModel(GameObject& object, const std::string& modelPath, AssetCache& assets)
{
    const std::shared_ptr<const Model> model = assets.Get<Model>(modelPath);
    if (!model->clips.empty() && object.GetComponent<Animation>()) {
        throw ContentError("\"" + modelPath + "\" brings clips, and the object has a clip player already");
    }
    // The model's own root object is dropped: its children hang on `object`, so clip tracks (paths
    // from that root) and the units' "clip player on my own object" both hold.
    GameObject& root = ModelLoader::Instantiate(*model, object.scene(), &object);
    for (GameObject* child : root.Children()) child->SetParent(&object, false);
    object.scene().Destroy(root);
    if (!model->clips.empty()) {
        auto& animation = object.AddComponent<Animation>();
        animation.playAutomatically = true;
        for (const auto& clip : model->clips) animation.AddClip(clip);
    }
}

} // namespace gw
