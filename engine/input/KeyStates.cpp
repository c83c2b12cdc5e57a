/*
 * Tracks each key's held state plus down and up flags that last until BeginFrame clears them.
 * Every name goes through Normalize before it touches the table.
 */
#include "engine/input/KeyStates.h"

namespace Engine {

std::string KeyStates::Normalize(std::string_view name) {
    std::string out(name);
    // Only ASCII letters are folded; other bytes pass through unchanged.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool KeyStates::Apply(std::string_view name, bool down) {
    // A name seen for the first time gets an entry that is not held, so a stray release returns
    // false.
    State& s = keys[Normalize(name)];
    if (down == s.held) return false;
    s.held = down;
    if (down)
        s.down = true;
    else
        s.up = true;
    return true;
}

void KeyStates::BeginFrame() {
    for (auto& [name, s] : keys) s.down = s.up = false;
}

std::vector<std::string> KeyStates::ReleaseAll() {
    std::vector<std::string> released;
    for (auto& [name, s] : keys) {
        if (s.held) {
            s.held = false;
            s.up = true;
            released.push_back(name);
        }
    }
    return released;
}

const KeyStates::State* KeyStates::Lookup(std::string_view name) const {
    // Uses find, so asking about an unknown key adds no entry and reads as false.
    auto it = keys.find(Normalize(name));
    return it == keys.end() ? nullptr : &it->second;
}

bool KeyStates::Held(std::string_view name) const {
    const State* s = Lookup(name);
    return s && s->held;
}
bool KeyStates::DownThisFrame(std::string_view name) const {
    const State* s = Lookup(name);
    return s && s->down;
}
bool KeyStates::UpThisFrame(std::string_view name) const {
    const State* s = Lookup(name);
    return s && s->up;
}

}  // namespace Engine
