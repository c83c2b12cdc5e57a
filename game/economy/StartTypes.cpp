/*
 * Maps each upgrade type to its name and back; the reverse search compares with StartTypeName, so
 * each name is spelled once.
 */
#include "game/economy/StartTypes.h"

namespace Game {

std::string_view StartTypeName(StartTypes type) {
    switch (type) {
        case StartTypes::Income:
            return "Income";
        case StartTypes::Level:
            return "Level";
        case StartTypes::Shield:
            return "Shield";
        case StartTypes::Power:
            return "Power";
    }
    return "";
}

std::optional<StartTypes> StartTypeFromName(std::string_view name) {
    // The bound covers enum values 0 to 3 and must grow with the enum.
    for (int i = 0; i < 4; ++i)
        if (StartTypeName(static_cast<StartTypes>(i)) == name) return static_cast<StartTypes>(i);
    return std::nullopt;
}

}  // namespace Game
