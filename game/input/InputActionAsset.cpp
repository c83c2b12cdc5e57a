/*
 * Turns JSON text into action maps and answers lookups on them. FromJson works map by map,
 * creating the actions before the bindings that refer to them, then moves the finished map into
 * the asset, which owns it. An exception on the way destroys the partly built asset, so callers
 * get a whole one or none. Lookups return raw pointers into the owned maps, valid only while the
 * asset lives.
 */
#include "game/input/InputActionAsset.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/input/InputSystem.h"

namespace Game {

namespace {

using Json = nlohmann::json;

bool SameText(std::string_view a, std::string_view b) {
    // The size test has to come first: this form of std::equal reads as many characters from b as
    // a holds. The casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A missing optional field yields an empty string, but one that is present with another type
// throws even when optional. `where` is the path put in front of the message, as in
// "asset.maps[0].name: expected a string".
std::string Field(const Json& object, const char* key, const std::string& where, bool required = true) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (!required) return {};
        throw std::invalid_argument(where + "." + key + ": expected a string, found nothing");
    }
    if (!it->is_string()) throw std::invalid_argument(where + "." + key + ": expected a string");
    return it->get<std::string>();
}

const Json& ArrayField(const Json& object, const char* key, const std::string& where) {
    // Static because the function returns a reference, which must outlive the call when the key is
    // missing. A missing array therefore reads as one with no elements.
    static const Json empty = Json::array();
    auto it = object.find(key);
    if (it == object.end()) return empty;
    if (!it->is_array()) throw std::invalid_argument(where + "." + key + ": expected an array");
    return *it;
}

Engine::InputActionType ParseType(const std::string& text, const std::string& where) {
    if (SameText(text, "Button")) return Engine::InputActionType::Button;
    if (SameText(text, "Value")) return Engine::InputActionType::Value;
    if (SameText(text, "PassThrough")) return Engine::InputActionType::PassThrough;
    throw std::invalid_argument(where + ".type: expected \"Button\", \"Value\" or \"PassThrough\", found \"" +
                                text + "\"");
}

}  // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view json,
                                                             Engine::InputSystem& system) {
    Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
        throw std::invalid_argument("input action asset: expected a JSON object");

    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    asset->name = Field(root, "name", "asset", false);
    // Entries that are not objects are skipped here, whereas an object without a name throws.
    for (const Json& scheme : ArrayField(root, "controlSchemes", "asset"))
        if (scheme.is_object())
            asset->controlSchemes.push_back(Field(scheme, "name", "asset.controlSchemes"));

    const Json& maps = ArrayField(root, "maps", "asset");
    for (size_t m = 0; m < maps.size(); ++m) {
        const std::string where = "asset.maps[" + std::to_string(m) + "]";
        if (!maps[m].is_object()) throw std::invalid_argument(where + ": expected an object");
        const std::string mapName = Field(maps[m], "name", where);
        // Checked against the maps already stored, ignoring case, so "Player" after "player" is
        // refused. Bindings refer back to their map by name, which relies on this.
        if (asset->FindActionMap(mapName))
            throw std::invalid_argument(where + ".name: \"" + mapName + "\" is used twice");
        auto map = std::make_unique<Engine::InputActionMap>(mapName, system);

        // Only the name and type of an action are read; other keys in its object are ignored.
        const Json& actions = ArrayField(maps[m], "actions", where);
        for (size_t a = 0; a < actions.size(); ++a) {
            const std::string at = where + ".actions[" + std::to_string(a) + "]";
            if (!actions[a].is_object()) throw std::invalid_argument(at + ": expected an object");
            const std::string actionName = Field(actions[a], "name", at);
            if (map->FindAction(actionName))
                throw std::invalid_argument(at + ".name: \"" + actionName + "\" is used twice");
            map->AddAction(actionName, ParseType(Field(actions[a], "type", at), at));
        }

        // Read after all the map's actions exist, so a binding can name any of them wherever
        // "bindings" stands in the text.
        const Json& binds = ArrayField(maps[m], "bindings", where);
        for (size_t b = 0; b < binds.size(); ++b) {
            const std::string at = where + ".bindings[" + std::to_string(b) + "]";
            if (!binds[b].is_object()) throw std::invalid_argument(at + ": expected an object");
            InputBinding binding;
            binding.path = Field(binds[b], "path", at);
            binding.interactions = Field(binds[b], "interactions", at, false);
            binding.action = Field(binds[b], "action", at);
            binding.map = mapName;
            Engine::InputAction* action = map->FindAction(binding.action);
            if (!action)
                throw std::invalid_argument(at + ".action: no action \"" + binding.action + "\" in map \"" +
                                            mapName + "\"");
            try {
                action->AddBinding(binding.path, binding.interactions);
            } catch (const std::invalid_argument& e) {
                // Rethrown to add the place, such as "asset.maps[0].bindings[2]", which AddBinding
                // is not given.
                throw std::invalid_argument(at + ": " + e.what());
            }
            // One flat list for all maps, in reading order; FindBinding returns positions in it.
            asset->bindings.push_back(std::move(binding));
        }
        asset->maps.push_back(std::move(map));
    }
    return asset;
}

Engine::InputActionMap* InputActionAsset::FindActionMap(std::string_view mapName,
                                                        bool throwIfNotFound) const {
    for (const auto& m : maps)
        if (SameText(m->Name(), mapName)) return m.get();
    if (throwIfNotFound)
        throw std::out_of_range("input action asset \"" + name + "\" has no action map \"" +
                                std::string(mapName) + "\"");
    return nullptr;
}

Engine::InputAction* InputActionAsset::FindAction(std::string_view actionNameOrPath,
                                                  bool throwIfNotFound) const {
    Engine::InputAction* found = nullptr;
    // Splits at the first slash only: "Player/Move" looks for "Move" in "Player", and "A/B/C" for
    // "B/C" in "A". An unknown map ends like an unknown action, with null or the exception below.
    if (const size_t slash = actionNameOrPath.find('/'); slash != std::string_view::npos) {
        if (Engine::InputActionMap* map = FindActionMap(actionNameOrPath.substr(0, slash)))
            found = map->FindAction(actionNameOrPath.substr(slash + 1));
    } else {
        // Without a slash the earliest map holding the name wins, so an action of the same name in
        // a later map needs the path form.
        for (const auto& m : maps)
            if ((found = m->FindAction(actionNameOrPath))) break;
    }
    if (!found && throwIfNotFound)
        throw std::out_of_range("input action asset \"" + name + "\" has no action \"" +
                                std::string(actionNameOrPath) + "\"");
    return found;
}

bool InputActionAsset::Contains(const Engine::InputAction& action) const {
    return std::any_of(maps.begin(), maps.end(), [&](const auto& m) { return m->Contains(action); });
}

std::vector<Engine::InputAction*> InputActionAsset::Actions() const {
    std::vector<Engine::InputAction*> out;
    for (const auto& m : maps) {
        auto part = m->Actions();
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Only the mask's path is compared; its action, map and interactions play no part.
int InputActionAsset::FindBinding(const InputBinding& mask, Engine::InputAction*& action) const {
    for (size_t i = 0; i < bindings.size(); ++i) {
        if (!SameText(bindings[i].path, mask.path)) continue;
        // Needs no null check on the map: a binding is recorded only under the name of the map it
        // was read from, and that map is stored before the asset is handed out.
        action = FindActionMap(bindings[i].map)->FindAction(bindings[i].action);
        return static_cast<int>(i);
    }
    action = nullptr;
    return -1;
}

// Reaches every map whatever bindingMask and devices hold, as neither is consulted here.
void InputActionAsset::Enable() {
    for (auto& m : maps) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : maps) m->Disable();
}

}  // namespace Game
