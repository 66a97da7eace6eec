#pragma once
// Reads a written model with tinygltf and poses it the way an engine would (linear keys, slerped
// rotations), independently of the generator's own pose code.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <tiny_gltf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class GltfProbe {
public:
    explicit GltfProbe(const std::vector<std::uint8_t>& glb)
    {
        tinygltf::TinyGLTF loader;
        std::string warn;
        ok = loader.LoadBinaryFromMemory(&model, &error, &warn, glb.data(), unsigned(glb.size()));
        if (!ok) return;
        // Decoded once: the tests pose a model many times.
        for (std::size_t i = 0; i < model.accessors.size(); ++i)
            if (model.accessors[i].componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) decoded[int(i)] = Floats(int(i));
    }

    bool ok = false;
    std::string error;
    tinygltf::Model model;

    int Clip(const std::string& name) const
    {
        for (std::size_t i = 0; i < model.animations.size(); ++i)
            if (model.animations[i].name == name) return int(i);
        return -1;
    }

    int Node(const std::string& name) const
    {
        for (std::size_t i = 0; i < model.nodes.size(); ++i)
            if (model.nodes[i].name == name) return int(i);
        return -1;
    }

    float Seconds(int clip) const
    {
        float end = 0;
        for (const auto& s : model.animations[std::size_t(clip)].samplers)
            end = std::max(end, float(model.accessors[std::size_t(s.input)].maxValues.at(0)));
        return end;
    }

    std::vector<float> Floats(int accessor) const
    {
        const tinygltf::Accessor& a = model.accessors[std::size_t(accessor)];
        const tinygltf::BufferView& v = model.bufferViews[std::size_t(a.bufferView)];
        const int width = tinygltf::GetNumComponentsInType(a.type);
        std::vector<float> out(a.count * std::size_t(width));
        std::memcpy(out.data(), model.buffers[std::size_t(v.buffer)].data.data() + v.byteOffset + a.byteOffset,
                    out.size() * sizeof(float));
        return out;
    }

    // World matrices of all nodes at time t of a clip (-1: the rest pose).
    std::vector<glm::mat4> World(int clip, float t) const
    {
        const std::size_t n = model.nodes.size();
        std::vector<glm::vec3> tr(n, glm::vec3(0)), sc(n, glm::vec3(1));
        std::vector<glm::quat> ro(n, glm::quat(1, 0, 0, 0));
        for (std::size_t i = 0; i < n; ++i) {
            const auto& node = model.nodes[i];
            if (node.translation.size() == 3) tr[i] = glm::vec3(node.translation[0], node.translation[1], node.translation[2]);
            if (node.scale.size() == 3) sc[i] = glm::vec3(node.scale[0], node.scale[1], node.scale[2]);
            if (node.rotation.size() == 4) ro[i] = glm::quat(float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]));
        }
        if (clip >= 0) {
            const auto& anim = model.animations[std::size_t(clip)];
            for (const auto& ch : anim.channels) {
                const auto& s = anim.samplers[std::size_t(ch.sampler)];
                const std::vector<float>& times = decoded.at(s.input);
                const std::vector<float>& values = decoded.at(s.output);
                const int width = ch.target_path == "rotation" ? 4 : 3;
                std::size_t k = std::size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
                std::size_t i0 = k == 0 ? 0 : std::min(k - 1, times.size() - 1), i1 = std::min(k, times.size() - 1);
                float u = i0 == i1 ? 0.0f : std::clamp((t - times[i0]) / (times[i1] - times[i0]), 0.0f, 1.0f);
                const float* a = &values[i0 * std::size_t(width)];
                const float* b = &values[i1 * std::size_t(width)];
                std::size_t node = std::size_t(ch.target_node);
                if (width == 4) {
                    ro[node] = glm::slerp(glm::quat(a[3], a[0], a[1], a[2]), glm::quat(b[3], b[0], b[1], b[2]), u);
                } else {
                    glm::vec3 v = glm::mix(glm::vec3(a[0], a[1], a[2]), glm::vec3(b[0], b[1], b[2]), u);
                    (ch.target_path == "translation" ? tr[node] : sc[node]) = v;
                }
            }
        }
        std::vector<glm::mat4> world(n, glm::mat4(1));
        std::vector<bool> done(n, false);
        // Parents are written before their children, but walk from the scene roots to be sure.
        std::vector<std::pair<int, glm::mat4>> stack;
        for (int root : model.scenes.at(0).nodes) stack.push_back({root, glm::mat4(1)});
        while (!stack.empty()) {
            auto [node, parent] = stack.back();
            stack.pop_back();
            std::size_t i = std::size_t(node);
            world[i] = parent * glm::translate(glm::mat4(1), tr[i]) * glm::mat4_cast(glm::normalize(ro[i])) *
                       glm::scale(glm::mat4(1), sc[i]);
            for (int child : model.nodes[i].children) stack.push_back({child, world[i]});
        }
        return world;
    }

    struct Box {
        glm::vec3 min{1e9f}, max{-1e9f};
    };

    // Bounds of every mesh vertex in a pose; parts scaled to nothing are left out.
    Box Bounds(const std::vector<glm::mat4>& world) const
    {
        Box box;
        for (std::size_t i = 0; i < model.nodes.size(); ++i) {
            int mesh = model.nodes[i].mesh;
            if (mesh < 0 || std::abs(glm::determinant(glm::mat3(world[i]))) < 1e-9f) continue;
            for (const auto& prim : model.meshes[std::size_t(mesh)].primitives) {
                const std::vector<float>& p = decoded.at(prim.attributes.at("POSITION"));
                // Plain arithmetic: this runs for every vertex of every pose a test looks at.
                float m[16];
                std::memcpy(m, &world[i][0][0], sizeof m);
                for (std::size_t k = 0; k + 2 < p.size(); k += 3) {
                    for (int r = 0; r < 3; ++r) {
                        float w = m[r] * p[k] + m[4 + r] * p[k + 1] + m[8 + r] * p[k + 2] + m[12 + r];
                        box.min[r] = std::min(box.min[r], w);
                        box.max[r] = std::max(box.max[r], w);
                    }
                }
            }
        }
        return box;
    }

    std::map<int, std::vector<float>> decoded;   // float accessors by index

    int Triangles() const
    {
        int n = 0;
        for (const auto& node : model.nodes)
            if (node.mesh >= 0)
                for (const auto& prim : model.meshes[std::size_t(node.mesh)].primitives)
                    n += int(model.accessors[std::size_t(prim.indices)].count / 3);
        return n;
    }
};
