// Checks a data folder the way a crash test needs: every file the game keeps parses, nothing was
// moved aside as unreadable, and the progress in the save. Prints one line,
//   "save: level N, money M; preferences: K values; reports: L lines (T torn); temporaries: X"
// and exits with 1 when anything is unusable (each problem on its own line first).
//
//   vantor_data_check DATA-FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonDocument.h"
#include "engine/storage/JsonLinesFile.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/TextFile.h"
#include "game/core/ActiveSaveData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor_data_check DATA-FOLDER\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    bool ok = true;
    auto problem = [&](const std::string& what) {
        std::printf("problem: %s\n", what.c_str());
        ok = false;
    };
    Game::ActiveSaveData save;
    bool haveSave = false;
    std::size_t preferences = 0, lines = 0, torn = 0, temporaries = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        std::string why;
        if (name.find(".broken-") != std::string::npos) {
            problem(name + ": a file was found unreadable and moved aside");
        } else if (name.find(".tmp-") != std::string::npos) {
            ++temporaries;
        } else if (name == "SaveFile.vantor") {
            const auto bytes = Engine::ReadFile(entry.path(), &why);
            if (!bytes) {
                problem(why);
                continue;
            }
            const Engine::RecordReadResult r = Engine::FromJson(Engine::StripUtf8Bom(*bytes), save);
            if (!r.parsed) problem(name + ": " + r.error);
            for (const auto& w : r.warnings) problem(name + ": " + w);
            haveSave = r.parsed;
        } else if (name.ends_with(".json")) {
            nlohmann::ordered_json doc;
            const auto bytes = Engine::ReadFile(entry.path(), &why);
            if (!bytes || !Engine::ParseJsonObject(Engine::StripUtf8Bom(*bytes), doc, why))
                problem(name + ": " + why);
            if (name == "preferences.json") preferences = doc.size();
        } else if (name.ends_with(".jsonl") || name.ends_with(".jsonl.1")) {
            std::size_t skipped = 0;
            lines += Engine::JsonLinesFile::ReadObjects(entry.path(), &skipped).size();
            // Only the last line can be torn by a crash, and each later session ends it first.
            torn += skipped;
        }
    }
    if (ec) problem(dir.string() + ": " + ec.message());
    std::printf(
        "save: level %d, money %d; preferences: %zu values; reports: %zu lines (%zu torn); temporaries: "
        "%zu\n",
        haveSave ? save.levelNumber : 0, haveSave ? save.score : 0, preferences, lines, torn, temporaries);
    return ok ? 0 : 1;
}
