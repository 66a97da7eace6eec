/*
 * Looks up a model's nodes by path and its clips by exact name, in order: the first match wins,
 * none gives null.
 */
#include "platform/scene3d/Model.h"

namespace gw {

const ModelNode* Model::FindNode(const std::string& path) const
{
    for (const ModelNode& node : nodes) {
        if (node.path == path) return &node;
    }
    return nullptr;
}

std::shared_ptr<const AnimationClip> Model::FindClip(const std::string& clipName) const
{
    for (const auto& clip : clips) {
        if (clip->name == clipName) return clip;
    }
    return nullptr;
}

} // namespace gw
