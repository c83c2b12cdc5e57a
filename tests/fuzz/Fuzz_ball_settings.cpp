// Ball settings files of the three kinds: a complete, in-range asset or a named error.
#include "FuzzSupport.h"
#include "game/player/BallSettingsAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::QuietLog();
    const std::string_view text = FuzzSupport::Text(data, size);
    std::vector<Game::SettingsFileError> errors;
    const bool ball = Game::BallSettingsAssets::ParseBallSettings(text, "ball.json", errors) != nullptr;
    if (ball != errors.empty()) __builtin_trap();
    errors.clear();
    (void)Game::BallSettingsAssets::ParseCrashSettings(text, "crash.json", errors);
    errors.clear();
    (void)Game::BallSettingsAssets::ParseBumpSettings(text, "bump.json", errors);
    return 0;
}
