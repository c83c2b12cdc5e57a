#include "engine/core/Object.h"

#include <limits>

namespace Engine {

namespace {
int32_t NextInstanceId() {
    static int32_t next = 0;
    // Ids stay positive and unique within a run; wrapping after two billion objects skips zero.
    if (next == std::numeric_limits<int32_t>::max()) next = 0;
    return ++next;
}
}  // namespace

#if defined(__cpp_lib_constexpr_vector) && __cpp_lib_constexpr_vector >= 201907L
constinit detail::ObjectTable detail::ObjectTable::instance;
#endif

uint32_t detail::ObjectTable::Acquire(Object* object, uint32_t& generationOut) {
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    generationOut = slots[index].generation;
    return index;
}

void detail::ObjectTable::Release(uint32_t index) {
    Slot& s = slots[index];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // zero is never a live generation
    freeList.push_back(index);
}

Object::Object() : instanceId(NextInstanceId()) {
    slot = detail::ObjectTable::Get().Acquire(this, generation);
}

Object::~Object() {
    detail::ObjectTable::Get().Release(slot);
}

}  // namespace Engine
