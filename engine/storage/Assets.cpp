#include "engine/storage/Assets.h"

#include <cstdlib>
#include <system_error>

namespace Engine {

namespace {
std::filesystem::path& Override() {
    static std::filesystem::path root;
    return root;
}

bool IsAssetsFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder / "levels", ec) &&
           std::filesystem::is_directory(folder / "balls", ec);
}

// How far above the program a source tree's build folder may put it
// (build/<preset>/tests/game/presentation/effects/x).
constexpr int SourceTreeDepth = 10;
}  // namespace

void Assets::SetRoot(const std::filesystem::path& root) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(root, ec);
    Override() = ec ? root : absolute;
}

void Assets::ClearRoot() {
    Override().clear();
}

std::optional<std::filesystem::path> Assets::Executable() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return std::nullopt;
    return self;
}

std::optional<std::filesystem::path> Assets::FindBeside(const std::filesystem::path& executable) {
    const std::filesystem::path bin = executable.parent_path();
    if (const auto installed = bin.parent_path() / "share" / InstalledFolder; IsAssetsFolder(installed))
        return installed;
    // A developer's build lives somewhere under the source tree, which holds assets/ beside its
    // CMakePresets.json.
    std::filesystem::path dir = bin;
    for (int up = 0; up < SourceTreeDepth && !dir.empty(); ++up) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / "CMakePresets.json", ec) && IsAssetsFolder(dir / "assets"))
            return dir / "assets";
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return std::nullopt;
}

std::filesystem::path Assets::Root() {
    if (!Override().empty()) return Override();
    if (const char* env = std::getenv("VANTOR_ASSETS_DIR"); env && *env) return env;
    static const std::filesystem::path found = [] {
        if (const auto self = Executable())
            if (auto beside = FindBeside(*self)) return *beside;
        // Nothing found: name where an installed game would look, so the error says something useful.
        const auto self = Executable();
        return self ? self->parent_path().parent_path() / "share" / InstalledFolder
                    : std::filesystem::path("share") / InstalledFolder;
    }();
    return found;
}

std::string Assets::Path(const std::string& relative) {
    return (Root() / relative).string();
}

}  // namespace Engine
