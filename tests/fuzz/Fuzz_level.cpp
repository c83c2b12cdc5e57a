// Level files: any bytes are refused with errors or give a level the checker can walk.
#include "FuzzSupport.h"
#include "game/content/LevelLoader.h"
#include "game/content/PathChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::QuietLog();
    Game::LevelErrors errors;
    auto level = Game::ParseLevel(FuzzSupport::Text(data, size), "levels/fuzz.json", "fuzz", errors);
    if (level.has_value() != errors.empty()) __builtin_trap();
    if (level) (void)Game::WalkGreedyPath(*level);
    return 0;
}
