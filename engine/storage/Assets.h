#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// Where every shipped file (levels, ball settings, fonts, sounds, particles) is read from, one root
// for all of them: an explicit root set at start (a --assets flag), else $VANTOR_ASSETS_DIR, else
// the folder installed beside the program (<prefix>/share/vantor-roll for <prefix>/bin/vantor-roll),
// else, for a developer's build, the assets folder of the source tree the program was built in
// (found by walking up from the program, never from a path compiled in). The current folder is
// never searched, so a stray assets folder where the game is started cannot stand in for the real one.
class Assets {
public:
    static void SetRoot(const std::filesystem::path& root);
    // Forgets an explicit root (tests).
    static void ClearRoot();
    static std::filesystem::path Root();
    // Root() / relative, as a string for the APIs that take one.
    static std::string Path(const std::string& relative);

    // The search without the explicit root and the environment, from a given program path: what
    // Root() falls back to. Nothing when no candidate exists.
    static std::optional<std::filesystem::path> FindBeside(const std::filesystem::path& executable);
    // The running program's own path (from /proc/self/exe), or nothing.
    static std::optional<std::filesystem::path> Executable();

    // The folder name under <prefix>/share.
    static constexpr const char* InstalledFolder = "vantor-roll";
};

}  // namespace Engine
