#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// Keys by name, case-insensitive ("Space", "space" and "SPACE" are the same key). A key pressed and
// released within one frame reads down and up in that frame and not held afterwards.
class KeyStates {
public:
    static std::string Normalize(std::string_view name);

    // Returns true when the key's state changed (repeats of a held key are not changes).
    bool Apply(std::string_view name, bool down);
    void BeginFrame();
    // Focus lost: every held key comes up. Returns the names that were held.
    std::vector<std::string> ReleaseAll();

    bool Held(std::string_view name) const;
    bool DownThisFrame(std::string_view name) const;
    bool UpThisFrame(std::string_view name) const;

private:
    struct State {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    const State* Lookup(std::string_view name) const;
    std::unordered_map<std::string, State> keys;
};

}  // namespace Engine
