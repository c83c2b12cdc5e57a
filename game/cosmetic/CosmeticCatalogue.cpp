/*
 * Turns the catalogue's JSON text into costume and accessory records, collecting a path and an
 * expectation for each mistake instead of stopping at the first. Text is parsed, each list entry
 * is read by a Reader into a new item, and only an item without errors gets its prefab paths and
 * joins its list. The defaults are then looked up by name among the accepted items, so the lists
 * must be filled first. The shipped catalogue goes through the same path and is kept in one shared
 * slot until it is reset.
 */
#include "game/cosmetic/CosmeticCatalogue.h"

#include <array>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/storage/Assets.h"
#include "engine/storage/Log.h"
#include "engine/storage/TextFile.h"

namespace Game {

namespace {

using Json = nlohmann::json;

// A name's position is cast straight to CosmeticPart::Shape, so this order must follow the enum:
// "box" is index 1 and becomes the shape with value 1.
constexpr std::array<std::string_view, 6> ShapeNames = {"sphere", "box",   "cylinder",
                                                        "cone",   "torus", "capsule"};
// Positions pair with the pointer array in Flags; a name added or moved here needs the same change
// there.
constexpr std::array<std::string_view, 9> FlagNames = {
    "allowed", "purchased", "eventBased", "available", "showed", "unlocked", "free", "rewarded", "priced"};

// Joins the names with ", " for the error texts, so the choices shown come from the same arrays
// that the reader matches against.
template <size_t N>
std::string OneOf(const std::array<std::string_view, N>& names) {
    std::string out;
    for (size_t i = 0; i < N; ++i) out += (i ? ", " : "") + std::string(names[i]);
    return out;
}

// Field readers for one file. Each returns false after recording an error and leaves its target
// untouched; an absent optional key returns true, so the value the caller set beforehand stands as
// the default. The error list is held by reference and must outlive the reader.
class Reader {
public:
    Reader(std::string file, std::vector<CosmeticCatalogueError>& errors)
        : file(std::move(file)), errors(errors) {}

    void Fail(const std::string& path, const std::string& expected) {
        errors.push_back({file, path, expected});
    }

    bool String(const Json& obj, const std::string& path, const char* key, std::string& out, bool required) {
        auto it = obj.find(key);
        // Absence is an error only for a required key; a key that is present with another type
        // fails either way.
        if (it == obj.end()) {
            if (required) Fail(path + "." + key, "a text");
            return !required;
        }
        if (!it->is_string()) {
            Fail(path + "." + key, "a text");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    bool Bool(const Json& obj, const std::string& path, const char* key, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) {
            Fail(path + "." + key, "true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    bool Int(const Json& obj, const std::string& path, const char* key, int32_t& out, int32_t min) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        // The range is checked in 64 bits before the cast, so 3000000000 is refused instead of
        // being cut down to 32 bits. A number written as 2.0 is a float to the parser and is
        // refused too.
        if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > INT32_MAX) {
            Fail(path + "." + key, "a whole number of at least " + std::to_string(min));
            return false;
        }
        out = static_cast<int32_t>(it->get<int64_t>());
        return true;
    }
    bool Vec(const Json& obj, const std::string& path, const char* key, Engine::Vec3& out, bool allowScalar) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        // Where a scalar is allowed, a plain number such as 2 is accepted in place of a list;
        // otherwise the value must be an array of exactly three numbers.
        if (allowScalar && it->is_number()) {
            out = Engine::Vec3(it->get<float>());
            return true;
        }
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            Fail(path + "." + key,
                 allowScalar ? "a number or three numbers [x, y, z]" : "three numbers [x, y, z]");
            return false;
        }
        out = Engine::Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
        return true;
    }

    // Reads one part. A missing or non-text shape or colour ends the reading at once, while an
    // unknown shape name or a malformed colour is noted and the remaining fields are still
    // checked, so one run reports more of the mistakes.
    bool Part(const Json& j, const std::string& path, CosmeticPart& part) {
        if (!j.is_object()) {
            Fail(path, "an object with a shape and a colour");
            return false;
        }
        bool ok = true;
        std::string shape;
        if (!String(j, path, "shape", shape, true)) return false;
        // The array's size serves as "not found", since valid positions end one below it.
        size_t index = ShapeNames.size();
        for (size_t i = 0; i < ShapeNames.size(); ++i)
            if (ShapeNames[i] == shape) index = i;
        if (index == ShapeNames.size()) {
            Fail(path + ".shape", "one of " + OneOf(ShapeNames));
            ok = false;
        } else {
            part.shape = static_cast<CosmeticPart::Shape>(index);
        }
        std::string colour;
        if (!String(j, path, "colour", colour, true)) return false;
        if (auto c = Engine::ColorFromHex(colour)) {
            part.colour = *c;
        } else {
            Fail(path + ".colour", "a colour \"#rrggbb\" or \"#rrggbbaa\"");
            ok = false;
        }
        // The call stands left of && so that it runs even when ok is already false; the other way
        // round, the first error would hide the later ones.
        ok = Vec(j, path, "at", part.at, false) && ok;
        ok = Vec(j, path, "scale", part.scale, true) && ok;
        ok = Vec(j, path, "rotate", part.rotate, false) && ok;
        ok = Bool(j, path, "transparent", part.transparent) && ok;
        return ok;
    }

    // Good parts are appended even when a neighbour fails. The false result then makes Parse drop
    // the whole item, so a half-filled list does not reach the resources.
    bool Parts(const Json& obj, const std::string& path, const char* key, std::vector<CosmeticPart>& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_array()) {
            Fail(path + "." + key, "a list of parts");
            return false;
        }
        bool ok = true;
        for (size_t i = 0; i < it->size(); ++i) {
            CosmeticPart part;
            if (Part((*it)[i], path + "." + key + "[" + std::to_string(i) + "]", part))
                out.push_back(part);
            else
                ok = false;
        }
        return ok;
    }

    bool Flags(const Json& obj, const std::string& path, CosmeticFlags& flags) {
        auto it = obj.find("flags");
        if (it == obj.end()) return true;
        if (!it->is_array()) {
            Fail(path + ".flags", "a list of flag names (" + OneOf(FlagNames) + ")");
            return false;
        }
        // Same order as FlagNames: "purchased" is index 1 and sets the second pointer's field.
        // Flags not listed in the file keep the value they had.
        bool* fields[] = {&flags.allowed,   &flags.purchased, &flags.eventBased,
                          &flags.available, &flags.showed,    &flags.unlocked,
                          &flags.free,      &flags.rewarded,  &flags.priced};
        bool ok = true;
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& f = (*it)[i];
            size_t index = FlagNames.size();
            // An entry that is not a text leaves the index at the array's size and is reported
            // like an unknown name.
            if (f.is_string())
                for (size_t k = 0; k < FlagNames.size(); ++k)
                    if (FlagNames[k] == f.get<std::string>()) index = k;
            if (index == FlagNames.size()) {
                Fail(path + ".flags[" + std::to_string(i) + "]", "one of " + OneOf(FlagNames));
                ok = false;
                continue;
            }
            *fields[index] = true;
        }
        return ok;
    }

    // The fields every item has.
    bool Common(const Json& j, const std::string& path, CosmeticData& item, std::set<std::string>& names) {
        bool ok = true;
        // Without a name nothing else is read, as the checks and the prefab paths below depend on
        // it.
        if (!String(j, path, "name", item.cosmeticName, true)) return false;
        if (item.cosmeticName.empty() || item.cosmeticName.find_first_of(",/") != std::string::npos) {
            Fail(path + ".name", "a name that is not empty and has neither ',' nor '/'");
            // The name is taken here even if the item is later rejected for another field, so a
            // second item of that name is still reported as a duplicate.
            ok = false;
        } else if (!names.insert(item.cosmeticName).second) {
            Fail(path + ".name",
                 "a name no other item of the list has (\"" + item.cosmeticName + "\" is taken)");
            ok = false;
        }
        // Set before the optional read, so an item without a storeName is shown under its own
        // name.
        item.storeName = item.cosmeticName;
        ok = String(j, path, "storeName", item.storeName, false) && ok;
        ok = String(j, path, "storeDescription", item.storeDescription, false) && ok;
        ok = Int(j, path, "cost", item.cost, 0) && ok;
        ok = Flags(j, path, item.flags) && ok;
        ok = Bool(j, path, "endGameReward", item.endGameReward) && ok;
        ok = Int(j, path, "endGameRewardOrder", item.endGameRewardOrder, 0) && ok;
        // An order of 0 passes the range check above, because items that are no reward may have
        // it; a reward needs at least 1.
        if (item.endGameReward && item.endGameRewardOrder < 1) {
            Fail(path + ".endGameRewardOrder", "the level (from 1) at which the reward completes");
            ok = false;
        }
        if (auto look = j.find("look"); look != j.end()) {
            if (!look->is_object()) {
                Fail(path + ".look", "an object with the item's parts");
                ok = false;
            } else {
                ok = Parts(*look, path + ".look", "parts", item.look.parts) && ok;
            }
        }
        return ok;
    }

    std::string file;
    std::vector<CosmeticCatalogueError>& errors;
};

// Fills in what is derived from the name, so it must run after the name has been read and
// accepted. A costume named "Red" gets the worn path "Cosmetic/Worn/Red".
void Finish(CosmeticData& item, bool withBall) {
    item.cosmeticBlueprint = CosmeticCatalogue::WornPrefab(item.cosmeticName);
    item.shopBlueprint = CosmeticCatalogue::ShopPrefab(item.cosmeticName);
    item.siluetShopBlueprint = CosmeticCatalogue::SiluetPrefab(item.cosmeticName);
    item.iconWithBall = withBall;
}

// Returns a pointer into root, valid only as long as root lives, or null once the missing or
// mistyped list has been reported.
const Json* List(const Json& root, const char* key, Reader& reader) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) {
        reader.Fail(key, "a list of items");
        return nullptr;
    }
    return &*it;
}

std::shared_ptr<const CosmeticResources>& ShippedSlot() {
    static std::shared_ptr<const CosmeticResources> shipped;
    return shipped;
}

}  // namespace

std::string CosmeticCatalogue::WornPrefab(const std::string& name) {
    return "Cosmetic/Worn/" + name;
}
std::string CosmeticCatalogue::ShopPrefab(const std::string& name) {
    return "Cosmetic/Shop/" + name;
}
std::string CosmeticCatalogue::SiluetPrefab(const std::string& name) {
    return "Cosmetic/Siluet/" + name;
}
std::string CosmeticCatalogue::CollectablePrefab(const std::string& name) {
    return "Cosmetic/Collectable/" + name;
}

// The result's resources are never null: broken text gives empty containers and an error, and a
// rejected item is left out while the others are kept.
CosmeticCatalogue::Result CosmeticCatalogue::Parse(std::string_view jsonText, const std::string& file) {
    Result result;
    result.resources = std::make_shared<CosmeticResources>();
    Reader reader(file, result.errors);
    // With exceptions turned off by the last argument, malformed text comes back as a discarded
    // value, tested next.
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        reader.Fail("(file)", "a JSON object with \"costumes\" and \"accessories\"");
        return result;
    }

    std::set<std::string> names;
    if (const Json* list = List(root, "costumes", reader)) {
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = "costumes[" + std::to_string(i) + "]";
            const Json& j = (*list)[i];
            if (!j.is_object()) {
                reader.Fail(path, "an object");
                continue;
            }
            auto item = std::make_shared<CostumeData>();
            bool ok = reader.Common(j, path, *item, names);
            ok = reader.String(j, path, "description", item->description, false) && ok;
            // The default is set first and survives when the key is absent.
            item->collectableCollectParticle = "BlueCollectable";
            ok = reader.String(j, path, "collectParticle", item->collectableCollectParticle, false) && ok;
            // A look that is not an object was already reported by Common, so it is passed over
            // here without a second error.
            if (auto look = j.find("look"); look != j.end() && look->is_object()) {
                ok = reader.Parts(*look, path + ".look", "rings", item->look.rings) && ok;
                ok = reader.Parts(*look, path + ".look", "trail", item->look.trail) && ok;
                ok = reader.Vec(*look, path + ".look", "trailScale", item->look.trailScale, true) && ok;
                ok = reader.Parts(*look, path + ".look", "collectable", item->look.collectable) && ok;
            }
            if (!ok) continue;
            Finish(*item, true);
            // The path is set only when the look has collectable parts; otherwise the field keeps
            // its initial value.
            if (!item->look.collectable.empty())
                item->collectableParticleBlueprint = CollectablePrefab(item->cosmeticName);
            result.resources->costumeContainer.costumeDataList.push_back(std::move(item));
        }
    }
    // Names need to be unique only within one list, so a costume and an accessory may share one.
    names.clear();
    if (const Json* list = List(root, "accessories", reader)) {
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = "accessories[" + std::to_string(i) + "]";
            const Json& j = (*list)[i];
            if (!j.is_object()) {
                reader.Fail(path, "an object");
                continue;
            }
            auto item = std::make_shared<AccessoryData>();
            bool ok = reader.Common(j, path, *item, names);
            ok = reader.Bool(j, path, "isCreated", item->isCreated) && ok;
            if (!ok) continue;
            Finish(*item, false);
            result.resources->accessoryContainerContainer.accessoryDataList.push_back(std::move(item));
        }
    }

    // Searches the accepted items only: a default naming an item that was rejected above is
    // reported as well, and its slot stays empty.
    auto pickDefault = [&](const char* key, const auto& list, auto& slot) {
        std::string name;
        if (!reader.String(root, "(file)", key, name, true)) return;
        for (const auto& item : list)
            if (item->cosmeticName == name) slot = item;
        if (!slot) reader.Fail(key, "the name of an item of the list (\"" + name + "\" is none)");
    };
    pickDefault("defaultCostume", result.resources->costumeContainer.costumeDataList,
                result.resources->costumeContainer.defaultCostumeData);
    pickDefault("defaultAccessory", result.resources->accessoryContainerContainer.accessoryDataList,
                result.resources->accessoryContainerContainer.defaultAccessoryData);
    return result;
}

// An unreadable file yields the same form of result as bad text, with empty resources and one
// error, so callers need no separate case.
CosmeticCatalogue::Result CosmeticCatalogue::LoadFile(const std::string& path) {
    std::string error;
    auto text = Engine::ReadText(path, &error);
    if (!text) {
        Result result;
        result.resources = std::make_shared<CosmeticResources>();
        result.errors.push_back({path, "(file)", "a readable file (" + error + ")"});
        return result;
    }
    return Parse(text->text, path);
}

std::string CosmeticCatalogue::ShippedPath() {
    return Engine::Assets::Path("cosmetics/catalogue.json");
}

// Loads at the first call and then returns the kept copy. A failed load is kept as well, since its
// resources are empty but not null; the warnings are therefore logged once per load and the file
// is not tried again until ResetShipped.
std::shared_ptr<const CosmeticResources> CosmeticCatalogue::Shipped() {
    auto& slot = ShippedSlot();
    if (!slot) {
        Result result = LoadFile(ShippedPath());
        for (const auto& e : result.errors) Engine::Log::Warning(e.Message());
        slot = std::move(result.resources);
    }
    return slot;
}

// Reads the file anew and leaves the kept copy alone, so it reports the file's present state even
// after Shipped has loaded it.
std::vector<CosmeticCatalogueError> CosmeticCatalogue::ValidateShipped() {
    return LoadFile(ShippedPath()).errors;
}

// Drops only the slot's own reference: holders of the earlier resources keep them, and the next
// Shipped call reads the file again.
void CosmeticCatalogue::ResetShipped() {
    ShippedSlot().reset();
}

}  // namespace Game
