#pragma once
// How content files reach their assets: the AssetCache's loaders for sounds, sprites and models,
// all read from files relative to the content folder, and the scene loader's model hook. A file
// that is missing or unreadable is a content error naming the file, so the load stops there.

#include <string>

#include "platform/loading/TypeRegistry.h"

namespace gw {

class AssetPrefetch;
class GameObject;

// Sounds are WAV files (AudioClip), models glTF 2.0 files (Model), sprites PNG files (Sprite; only
// checked to be a PNG file here, since the renderer reads the picture itself). Models and sounds
// that `prefetch` (when given; it must outlive `assets`' loading) has decoded are taken from it.
void SetContentLoaders(AssetCache& assets, const std::string& contentFolder, AssetPrefetch* prefetch = nullptr);

// The scene loader's "model" entries: the model's objects become children of `object`, and its
// clips, in the file's order, go to a clip player on `object` itself, where the units look for it.
// The player starts its first clip whenever the object becomes active (a standing unit, a banner
// in the wind). Throws ContentError when the model cannot be read or `object` has a player already.
void InstantiateModel(GameObject& object, const std::string& modelPath, AssetCache& assets);

} // namespace gw
