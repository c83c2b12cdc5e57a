#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

// The components a frame system steps, in the order they were enabled. A component takes a ticket
// when it is enabled and drops it when disabled; an entry whose ticket no longer matches (disabled,
// re-enabled since, or freed) is skipped and swept out. Nothing has to unregister, so a system may
// go away before its components or the other way round.
template <class T>
class RegisteredSet {
public:
    static uint64_t NewTicket() {
        static uint64_t next = 0;
        return ++next;
    }

    void Add(T* item, uint64_t ticket) { entries.push_back({Ref<T>(item), ticket}); }

    // f may enable or disable components (entries added meanwhile wait for the next pass).
    template <class F>
    void ForEach(F&& f) {
        const size_t count = entries.size();
        bool stale = false;
        for (size_t i = 0; i < count; ++i) {
            T* item = entries[i].ref.Get();
            if (!item || item->RegistrationTicket() != entries[i].ticket) {
                stale = true;
                continue;
            }
            f(*item);
        }
        if (stale) Sweep();
    }

    size_t Size() const { return entries.size(); }
    // Room for `count` entries, so enabling that many asks the heap nothing.
    void Reserve(size_t count) { entries.reserve(count); }

private:
    void Sweep() {
        size_t out = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            T* item = entries[i].ref.Get();
            if (item && item->RegistrationTicket() == entries[i].ticket) entries[out++] = entries[i];
        }
        entries.resize(out);
    }

    struct Entry {
        Ref<T> ref;
        uint64_t ticket;
    };
    std::vector<Entry> entries;
};

}  // namespace Engine
