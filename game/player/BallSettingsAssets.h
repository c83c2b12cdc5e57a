#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/player/BallSettings.h"

namespace Game {

// One thing wrong with a settings file: which file, which field and what was expected there.
struct SettingsFileError {
    std::string file;
    std::string fieldPath;  // "/" for the file as a whole, "/ballMoveSpeed" for a field
    std::string expected;

    std::string Message() const { return file + ": " + fieldPath + ": expected " + expected; }
};

// The ball's tuning assets, JSON files in the balls folder named after the asset
// ("Default_Ball_Settings.json"). Every file is validated when loaded: an object whose "type"
// names what the caller asked for, only known fields, each a finite number in its range. A file
// that fails is reported and not used; the start-up check (ValidateShipped) refuses to go on with
// one, so a broken asset stops the game before a run rather than in the middle of one.
class BallSettingsAssets {
public:
    static constexpr const char* DefaultBallSettings = "Default_Ball_Settings";
    static constexpr const char* EnemyBallSettings = "Enemy_Ball_Settings";
    static constexpr const char* DefaultBallCrashSettings = "Default_Ball_Crash_Settings";
    static constexpr const char* DefaultBallBumpAnimationSettings = "Default_Ball_Bump_Animation_Settings";

    // The folder searched; when never set, the balls folder of the one assets root (Engine::Assets).
    static void SetDirectory(std::filesystem::path directory);
    static std::filesystem::path Directory();

    // Null when the file is missing or invalid; the reasons are appended to `errors` and logged.
    // Successful loads are cached by name until ClearCache.
    static std::shared_ptr<const BallSettings> LoadBallSettings(
        std::string_view name, std::vector<SettingsFileError>* errors = nullptr);
    static std::shared_ptr<const BallCrashAnimationSettings> LoadCrashSettings(
        std::string_view name, std::vector<SettingsFileError>* errors = nullptr);
    static std::shared_ptr<const BallBumpAnimationSettings> LoadBumpSettings(
        std::string_view name, std::vector<SettingsFileError>* errors = nullptr);

    // Parsing only, for tools and tests; `file` names the source in the errors.
    static std::shared_ptr<BallSettings> ParseBallSettings(std::string_view text, const std::string& file,
                                                           std::vector<SettingsFileError>& errors);
    static std::shared_ptr<BallCrashAnimationSettings> ParseCrashSettings(
        std::string_view text, const std::string& file, std::vector<SettingsFileError>& errors);
    static std::shared_ptr<BallBumpAnimationSettings> ParseBumpSettings(
        std::string_view text, const std::string& file, std::vector<SettingsFileError>& errors);

    // Loads the four shipped assets; empty when all are usable.
    static std::vector<SettingsFileError> ValidateShipped();

    // The asset by name, or the built-in defaults (logged) when it cannot be used. What the balls
    // call at run time, so a run never stops on a settings file.
    static std::shared_ptr<const BallSettings> BallSettingsOrDefault(std::string_view name, bool isPlayer);
    static std::shared_ptr<const BallCrashAnimationSettings> CrashSettingsOrDefault(std::string_view name);
    static std::shared_ptr<const BallBumpAnimationSettings> BumpSettingsOrDefault(std::string_view name);

    static void ClearCache();
};

}  // namespace Game
