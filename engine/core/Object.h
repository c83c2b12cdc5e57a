#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <version>

namespace Engine {

// Base of everything that lives in a scene (objects and their components). Each one owns a slot in
// a generation-checked table, so weak handles (Ref<T>) can tell when their target is gone without
// ever touching freed memory.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t GetInstanceID() const { return instanceId; }
    uint32_t SlotIndex() const { return slot; }
    uint32_t SlotGeneration() const { return generation; }

    // True from the moment Destroy is asked for (searches skip the object at once) until it is freed.
    bool IsDestroying() const { return destroying; }

private:
    friend class World;
    friend class GameObject;
    int32_t instanceId;
    uint32_t slot;
    uint32_t generation;

protected:
    bool destroying = false;
};

namespace detail {
// The table behind Ref<T>: a slot index and a generation name an object; the generation moves on
// when the object is freed, so stale handles read as null.
struct ObjectTable {
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;

    // Every handle looks up through here. Where the standard library can make the table as a
    // constant, it is a plain global: no call and no guard on each lookup, made before any object
    // can exist and so outliving every object at exit. Elsewhere (the browser build) it is made at
    // its first use.
#if defined(__cpp_lib_constexpr_vector) && __cpp_lib_constexpr_vector >= 201907L
    static ObjectTable& Get() {
        return instance;
    }
#else
    static ObjectTable& Get() {
        static ObjectTable table;
        return table;
    }
#endif
    uint32_t Acquire(Object* object, uint32_t& generationOut);
    void Release(uint32_t index);
    Object* Resolve(uint32_t index, uint32_t generation) const {
        if (index >= slots.size()) return nullptr;
        const Slot& s = slots[index];
        return s.generation == generation ? s.object : nullptr;
    }

#if defined(__cpp_lib_constexpr_vector) && __cpp_lib_constexpr_vector >= 201907L
private:
    static ObjectTable instance;
#endif
};
}  // namespace detail

}  // namespace Engine
