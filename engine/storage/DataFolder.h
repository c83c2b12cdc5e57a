#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// Where the player's files live: the folder given at start (--data-dir), else
// $XDG_DATA_HOME/vantor-roll, else $HOME/.local/share/vantor-roll. An XDG_DATA_HOME that is empty
// or relative is ignored, as the XDG rules ask.
class DataFolder {
public:
    // Takes effect for every later call; a relative path is made absolute now, so a later change of
    // working directory does not move the saves. An empty path removes the override.
    static void SetOverride(const std::filesystem::path& folder);
    static void ClearOverride();

    // The folder, created (with its parents) if it does not exist. If it cannot be created the
    // reason is logged once as an error and the path is still returned: the writes into it will then
    // fail with their own errors and the game runs on defaults. Never throws.
    static std::filesystem::path Path();

    // Path() as text without a trailing slash, ready for Path() + "/SaveFile.vantor".
    static std::string PathString();
    // PathString() into `out`, reusing its room. While the override and the environment stay as they
    // were and the folder is there, this builds nothing: what a save during play asks for.
    static void PathStringInto(std::string& out);

    // The folder that Path() would use, without touching the disk.
    static std::filesystem::path Resolve();

    // Creates the folder; false with the reason in `error` if that is impossible.
    static bool Ensure(std::string* error = nullptr);
};

}  // namespace Engine
