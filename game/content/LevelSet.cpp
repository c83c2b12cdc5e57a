/*
 * Reads a folder of level files and the list file that orders them into one LevelSet. Each level
 * file is parsed on its own first, and then the "ordered" and "random" lists are checked against
 * the ids found. Problems are gathered in the set's `errors` and do not stop the work unless the
 * folder or the list file itself is unusable. A set may therefore come back partly filled, and
 * callers have to look at `errors` before relying on it.
 */
#include "game/content/LevelSet.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>
#include "engine/storage/JsonDocument.h"
#include "engine/storage/TextFile.h"
#include "game/content/FieldReader.h"
#include "game/content/LevelLimits.h"
#include "game/content/LevelLoader.h"

namespace Game {
namespace {

// The id becomes part of both a file name and a prefab name, so dots, slashes, spaces and
// non-ASCII letters are refused, as is an empty id.
bool ValidId(std::string_view id) {
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::vector<std::string> ReadList(FieldReader& reader, const Json& doc, std::string_view key) {
    std::vector<std::string> out;
    const Json* list = reader.Member(doc, "", key, true);
    if (!list) return out;
    const std::string path(key);
    if (!list->is_array()) {
        reader.Error(path, "expected an array of level names, found " + FieldReader::Describe(*list));
        return out;
    }
    if (list->empty()) reader.Error(path, "expected at least one level, found an empty list");
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& v = (*list)[i];
        const std::string itemPath = FieldReader::Index(path, i);
        // The type is tested first, because reading a string out of another kind of value would
        // throw.
        if (!v.is_string() || !ValidId(v.get<std::string>())) {
            reader.Error(itemPath, "expected a level file name without \".json\" (letters, digits, '_' or '-'), found " +
                                       FieldReader::Describe(v));
            continue;
        }
        const std::string id = v.get<std::string>();
        // A repeated level is reported but still kept in the result.
        if (!seen.insert(id).second) reader.Error(itemPath, "level \"" + id + "\" is listed twice");
        out.push_back(id);
    }
    return out;
}

}  // namespace

// The pointer leads into `levels` and is good only until that vector changes; null means no level
// has the name.
const LevelData* LevelSet::Find(std::string_view prefabName) const {
    for (const auto& l : levels)
        if (l.prefabName == prefabName) return &l;
    return nullptr;
}

std::vector<std::string> LevelSet::ErrorLines() const {
    std::vector<std::string> out;
    out.reserve(errors.size());
    for (const auto& e : errors) out.push_back(e.ToString());
    return out;
}

LevelSet LoadLevelSet(const std::filesystem::path& folder) {
    LevelSet set;
    std::error_code ec;
    // With the error code overload, a missing or unreadable path gives false instead of throwing.
    if (!std::filesystem::is_directory(folder, ec)) {
        set.errors.push_back(LevelError{folder.string(), "", "is not a folder of level files"});
        return set;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto& p = entry.path();
        if (p.extension() == ".json" && p.filename() != LevelListFileName) files.push_back(p);
    }
    // Directory order is unspecified. Sorting keeps the order of levels and messages stable, and
    // settles which of two files with the same level name counts as first.
    std::sort(files.begin(), files.end());

    std::set<std::string> ids;
    std::map<std::string, std::string> fileByName;  // level "name" -> the file that used it first
    for (const auto& p : files) {
        const std::string id = p.stem().string();
        if (!ValidId(id)) {
            set.errors.push_back(LevelError{p.string(), "", "file name must be letters, digits, '_' or '-' before \".json\""});
            continue;
        }
        // Recorded before parsing, so a broken level file is reported for its own errors and not
        // also as missing from the folder.
        ids.insert(id);
        auto level = LoadLevelFile(p, set.errors);
        if (!level) continue;
        // `emplace` leaves an existing entry alone, so the message names the first file that used
        // the name.
        auto [it, fresh] = fileByName.emplace(level->name, p.string());
        if (!fresh)
            set.errors.push_back(LevelError{p.string(), "name", "duplicate level name \"" + level->name +
                                                                    "\" (already used by " + it->second + ")"});
        set.levels.push_back(std::move(*level));
    }

    const auto listPath = folder / LevelListFileName;
    // The reader writes to the same error list, so its messages follow those of the level files.
    FieldReader reader(listPath.string(), set.errors);
    std::string readError;
    auto text = Engine::ReadText(listPath, &readError, LevelLimits::MaxFileBytes);
    if (!text) {
        reader.Error("", "cannot be read (the game needs the ordered and random level lists)");
        return set;
    }
    Json doc;
    std::string parseError;
    if (!Engine::ParseJsonObject(text->text, doc, parseError)) {
        reader.Error("", "not a usable JSON object: " + parseError);
        return set;
    }
    reader.KnownKeys(doc, "", {"ordered", "random"});
    for (const char* key : {"ordered", "random"}) {
        auto list = ReadList(reader, doc, key);
        auto& prefabs = std::string_view(key) == "ordered" ? set.orderedPrefabs : set.randomPrefabs;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!ids.contains(list[i]))
                reader.Error(FieldReader::Index(key, i), "names level \"" + list[i] + "\", but there is no " +
                                                             (folder / (list[i] + ".json")).string());
            // An entry "forest_1" becomes "Level/forest_1", the form ParseLevel gives to
            // `prefabName`. Names without a file are added too, after their error.
            prefabs.push_back("Level/" + list[i]);
        }
    }
    return set;
}

// Does a full load and keeps only the messages; an empty result means no problem was found.
std::vector<std::string> ValidateLevelFolder(const std::filesystem::path& folder) {
    return LoadLevelSet(folder).ErrorLines();
}

}  // namespace Game
