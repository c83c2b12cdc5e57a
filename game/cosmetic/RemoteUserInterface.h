#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Game {

// Opens the store by itself at the level numbers a remote list names, once per level number over
// the life of the save: the numbers it has opened at are kept in the progress record.
class RemoteUserInterface : public Engine::Component {
public:
    char Seperator = ',';

    // Whether level `n` (its decimal text) should open the store: the remote list names it exactly
    // (no trimming) and the saved list does not yet.
    static bool ShouldOpen(std::string_view remoteLevels, std::string_view savedLevels, const std::string& n,
                           char separator);

protected:
    void Start() override;
};

}  // namespace Game
