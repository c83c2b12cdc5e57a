#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// Where the shipped data (levels, fonts, sounds, settings) is read from: an explicit root set at
// start (a --assets flag), else $VANTOR_ASSETS_DIR, else the folder the build was made from.
class Assets {
public:
    static void SetRoot(const std::filesystem::path& root);
    static std::filesystem::path Root();
    // Root() / relative, as a string for the APIs that take one.
    static std::string Path(const std::string& relative);
};

}  // namespace Engine
