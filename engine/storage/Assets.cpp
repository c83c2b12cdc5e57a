#include "engine/storage/Assets.h"

#include <cstdlib>

namespace Engine {

namespace {
std::filesystem::path& Override() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

void Assets::SetRoot(const std::filesystem::path& root) {
    Override() = std::filesystem::absolute(root);
}

std::filesystem::path Assets::Root() {
    if (!Override().empty()) return Override();
    if (const char* env = std::getenv("VANTOR_ASSETS_DIR"); env && *env) return env;
    return VANTOR_DEFAULT_ASSETS_DIR;
}

std::string Assets::Path(const std::string& relative) {
    return (Root() / relative).string();
}

}  // namespace Engine
