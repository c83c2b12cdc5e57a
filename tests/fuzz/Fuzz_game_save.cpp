// The game save: any bytes give a record within the ranges the game keeps, or a refusal.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/storage/JsonRecord.h"
#include "game/core/ActiveSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::QuietLog();
    Game::ActiveSaveData record;
    const Engine::RecordReadResult result =
        Engine::FromJson(Engine::StripUtf8Bom(FuzzSupport::Text(data, size)), record);
    if (!result.parsed) return 0;
    if (record.levelNumber < 0 || record.score < 0 || record.levelIndex < 0) std::abort();
    // What is kept must write back and read again to the same record.
    const std::string again = Engine::ToJson(record);
    Game::ActiveSaveData reread;
    if (!Engine::FromJson(again, reread).parsed || Engine::ToJson(reread) != again) std::abort();
    return 0;
}
