/*
 * Keeps the object table and its two events as function-local statics, so each is built on first
 * use and shared by all instantiations of the header's templates.
 */
#include "game/core/VantorObjectHelper.h"

namespace VantorCore {

std::unordered_map<std::type_index, VantorObjectHelper::ObjectMap>& VantorObjectHelper::ObjTypeIdDict() {
    static std::unordered_map<std::type_index, ObjectMap> table;
    return table;
}

Engine::Event<std::type_index, int32_t>& VantorObjectHelper::OnAddObject() {
    static Engine::Event<std::type_index, int32_t> event;
    return event;
}

Engine::Event<std::type_index, int32_t>& VantorObjectHelper::OnRemoveObject() {
    static Engine::Event<std::type_index, int32_t> event;
    return event;
}

}  // namespace VantorCore
