#pragma once

#include <cstdint>
#include <map>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/IVantorObject.h"

namespace VantorCore {

// Live actors by registration type and engine instance id: a trigger handler asks whether the id of
// what touched it belongs to, say, the player. Implementers add themselves when enabled and remove
// themselves when disabled. Entries that are components are also held by a weak handle, so an actor
// destroyed without unregistering reads as absent instead of as a dangling pointer. Main thread only.
class VantorObjectHelper {
public:
    struct Entry {
        IVantorObject* object = nullptr;
        Engine::Ref<Engine::Component> component;  // empty for actors that are not components
        bool isComponent = false;

        bool Alive() const { return object && (!isComponent || component); }
    };
    using ObjectMap = std::map<int32_t, Entry>;

    template <class T>
    static void AddObj(T& targetObject) {
        static_assert(std::is_base_of_v<IVantorObject, T>, "registered objects implement IVantorObject");
        const std::type_index type(typeid(T));
        ObjectMap& objects = ObjTypeIdDict()[type];
        const int32_t id = targetObject.InstanceID();
        if (auto it = objects.find(id); it != objects.end()) {
            if (it->second.Alive()) return;
            objects.erase(it);  // the id's previous holder is gone; the slot is free again
        }
        Entry entry;
        entry.object = &targetObject;
        if constexpr (std::is_base_of_v<Engine::Component, T>) {
            entry.component = Engine::Ref<Engine::Component>(static_cast<Engine::Component*>(&targetObject));
            entry.isComponent = true;
        }
        objects.emplace(id, entry);
        OnAddObject().Invoke(type, id);
    }

    template <class T>
    static void RemoveObj(T& targetObject) {
        const std::type_index type(typeid(T));
        auto typeIt = ObjTypeIdDict().find(type);
        if (typeIt == ObjTypeIdDict().end()) return;
        const int32_t id = targetObject.InstanceID();
        if (!typeIt->second.contains(id)) return;
        OnRemoveObject().Invoke(type, id);
        // A handler may have changed the table meanwhile; look the entry up again.
        if (auto again = ObjTypeIdDict().find(type); again != ObjTypeIdDict().end()) again->second.erase(id);
    }

    template <class T>
    static bool TryToGetObj(int32_t targetID, T*& target) {
        target = nullptr;
        auto typeIt = ObjTypeIdDict().find(std::type_index(typeid(T)));
        if (typeIt == ObjTypeIdDict().end()) return false;
        auto it = typeIt->second.find(targetID);
        if (it == typeIt->second.end() || !it->second.Alive()) return false;
        target = dynamic_cast<T*>(it->second.object);
        return target != nullptr;
    }

    // How many objects of T the lookups would return: a destroyed actor that never unregistered is
    // not counted, as TryToGetObj and TryToGetObjList skip it too.
    template <class T>
    static bool TryToGetObjCount(int& targetCount) {
        targetCount = 0;
        auto typeIt = ObjTypeIdDict().find(std::type_index(typeid(T)));
        if (typeIt == ObjTypeIdDict().end()) return false;
        for (const auto& [id, entry] : typeIt->second)
            if (entry.Alive() && dynamic_cast<T*>(entry.object)) ++targetCount;
        return true;
    }

    // The registered objects of T, by ascending instance id.
    template <class T>
    static bool TryToGetObjList(std::vector<T*>& targetList) {
        targetList.clear();
        auto typeIt = ObjTypeIdDict().find(std::type_index(typeid(T)));
        if (typeIt == ObjTypeIdDict().end()) return false;
        for (const auto& [id, entry] : typeIt->second) {
            if (!entry.Alive()) continue;
            if (T* t = dynamic_cast<T*>(entry.object)) targetList.push_back(t);
        }
        return true;
    }

    static void ClearAll() { ObjTypeIdDict().clear(); }

    static std::unordered_map<std::type_index, ObjectMap>& ObjTypeIdDict();
    // Raised after an object is added / before one is removed, with its type and instance id.
    static Engine::Event<std::type_index, int32_t>& OnAddObject();
    static Engine::Event<std::type_index, int32_t>& OnRemoveObject();
};

}  // namespace VantorCore
