#pragma once
// The services a scene's components reach (physics, audio, input, canvas, system services ...),
// looked up by type. The registry does not own them: whoever builds the scene keeps them alive
// for the scene's whole life and destroys the scene first.

#include <typeindex>
#include <unordered_map>

namespace gw {

class Services {
public:
    template <class T>
    void Set(T* service)
    {
        if (service) {
            entries[std::type_index(typeid(T))] = service;
        } else {
            entries.erase(std::type_index(typeid(T)));
        }
    }
    // nullptr when none was set.
    template <class T>
    T* Get() const
    {
        auto it = entries.find(std::type_index(typeid(T)));
        return it == entries.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<std::type_index, void*> entries;
};

} // namespace gw
