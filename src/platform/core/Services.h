#pragma once
// The services a scene's components reach (physics, audio, input, canvas, system services ...),
// looked up by type. The registry does not own them: whoever builds the scene keeps them alive
// for the scene's whole life and destroys the scene first.
//
// Components look services up in their hottest paths (every controller move asks for the
// physics world), so a type maps to a small slot number fixed on its first use instead of a hash
// of its type's name on every call.

#include <cstddef>
#include <type_traits>
#include <vector>

namespace gw {

class Services {
public:
    template <class T>
    void Set(T* service)
    {
        const std::size_t slot = SlotOf<std::remove_cv_t<T>>();
        if (slot >= entries.size()) {
            if (!service) {
                return;
            }
            entries.resize(slot + 1, nullptr);
        }
        entries[slot] = const_cast<std::remove_cv_t<T>*>(service);
    }
    // nullptr when none was set.
    template <class T>
    T* Get() const
    {
        const std::size_t slot = SlotOf<std::remove_cv_t<T>>();
        return slot < entries.size() ? static_cast<T*>(entries[slot]) : nullptr;
    }

private:
    static std::size_t NextSlot();
    template <class T>
    static std::size_t SlotOf()
    {
        static const std::size_t slot = NextSlot();
        return slot;
    }

    std::vector<void*> entries;
};

} // namespace gw
