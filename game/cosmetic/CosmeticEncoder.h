#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/cosmetic/CosmeticFlags.h"

namespace Game {

// The comma-and-slash texts in which item states travel: every entry is its values joined by ','
// and closed by '/', entries follow each other with nothing between them.
//   saved ownership (1): name,purchased,showed,unlocked/
//   remote property (2): name,allowed,eventBased,available,free,rewarded,priced,cost/
//   level-end reward (3): name,endGameReward,endGameRewardOrder/
// The texts come from save files and remote configuration, so readers trust nothing: an entry
// that is too short, names nothing or holds a number that is not a decimal 32-bit integer is
// skipped with a warning, and of two entries with one name the first counts.
class CosmeticEncoder {
public:
    CosmeticEncoder() = delete;

    static constexpr char VariationSeperator = '/';
    static constexpr char ValueSeperator = ',';

    // What a reader left out, one line each; callers that want them pass a list.
    using Skipped = std::vector<std::string>;

    static std::string BoolToString(bool target);
    static bool StringToBool(std::string_view target);

    static std::string GetVariationKey(std::string_view objectName, const CosmeticFlags& flags);
    static std::map<std::string, CosmeticFlags> GetCosmeticFlags(std::string_view key,
                                                                 Skipped* skipped = nullptr);

    static std::string GetRemoteVariationKey(std::string_view objectName, const CosmeticFlags& flags,
                                             int32_t cost);
    static std::map<std::string, CosmeticFlags> GetRemoteCosmeticFlags(std::string_view key,
                                                                       Skipped* skipped = nullptr);
    static std::map<std::string, int32_t> GetRemoteCosmeticCost(std::string_view key,
                                                                Skipped* skipped = nullptr);

    static std::string GetVariationEndGameRewardKey(std::string_view objectName, bool enableEndGameReward,
                                                    int32_t order);
    static std::pair<std::map<std::string, bool>, std::map<std::string, int32_t>> TryGetVariationOrder(
        std::string_view key, Skipped* skipped = nullptr);

    static std::string GetVaritionName(std::string_view targetKey);

    // A decimal 32-bit integer and nothing else (an optional leading '-'), or false.
    static bool TryParseInt(std::string_view text, int32_t& out);
};

}  // namespace Game
