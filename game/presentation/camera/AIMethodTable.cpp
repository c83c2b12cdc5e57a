/*
 * Keeps named methods in a vector in registration order and finds them by linear search; a pointer
 * from Find holds only until the next successful registration, which may move the entries.
 */
#include "game/presentation/camera/AIMethodTable.h"

namespace VantorCore {

bool AIMethodTable::RegisterMethod(std::string name, Method method) {
    if (name.empty() || !method || Contains(name)) return false;
    entries.push_back({std::move(name), std::move(method)});
    return true;
}

const AIMethodTable::Method* AIMethodTable::Find(std::string_view name) const {
    for (const Entry& e : entries)
        if (e.name == name) return &e.method;
    return nullptr;
}

std::vector<std::string> AIMethodTable::Names() const {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.name);
    return out;
}

}  // namespace VantorCore
