#pragma once

#include <cstdint>
#include <string>

#include "engine/storage/RecordFields.h"

namespace VantorCore {

// A record of the framework's area-unlock module. The game does not use that module; the records
// are carried through the save unchanged.
struct ZoneSaveData {
    std::string ID;
    std::string OldID;
    bool IsPurchased = false;
    int32_t currentCost = 0;
    bool IsOpen = false;

    bool operator==(const ZoneSaveData&) const = default;
};

}  // namespace VantorCore

template <>
struct Engine::RecordFields<VantorCore::ZoneSaveData> {
    using T = VantorCore::ZoneSaveData;
    static constexpr auto fields =
        std::make_tuple(Field("ID", &T::ID), Field("OldID", &T::OldID), Field("IsPurchased", &T::IsPurchased),
                        Field("currentCost", &T::currentCost), Field("IsOpen", &T::IsOpen));
};
