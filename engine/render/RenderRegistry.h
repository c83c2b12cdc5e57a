#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// The enabled members of one kind (renderers, cameras, labels, lights), kept by their components'
// OnEnable/OnDisable so the renderer never walks the scene. Order is enable order with swap-removal;
// draw order inside a batch follows it, which is deterministic for a given build of a scene.
template <class T>
class RenderRegistry {
public:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* item, int32_t& slot) {
        if (slot >= 0) return;
        slot = static_cast<int32_t>(Items().size());
        Items().push_back(item);
    }
    static void Remove(T* /*item*/, int32_t& slot) {
        auto& items = Items();
        if (slot < 0 || slot >= static_cast<int32_t>(items.size())) return;
        T* last = items.back();
        items[static_cast<size_t>(slot)] = last;
        last->RegistrySlot() = slot;
        items.pop_back();
        slot = -1;
    }
};

}  // namespace Engine
