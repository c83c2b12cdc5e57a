#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Game {

// The four start and end upgrades. The name of each is its analytics name.
enum class StartTypes : int32_t { Income = 0, Level = 1, Shield = 2, Power = 3 };

std::string_view StartTypeName(StartTypes type);
std::optional<StartTypes> StartTypeFromName(std::string_view name);

}  // namespace Game
