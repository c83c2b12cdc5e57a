#pragma once
#include <string>
#include <vector>

namespace Game {

// One problem found in a content file: which file, which field (a path such as
// "objects[4].damageAmount", empty for the file as a whole) and what was expected there.
struct LevelError {
    std::string file;
    std::string path;
    std::string message;

    std::string ToString() const {
        std::string out = file;
        if (!path.empty()) out += ": " + path;
        return out + ": " + message;
    }
};

using LevelErrors = std::vector<LevelError>;

}  // namespace Game
