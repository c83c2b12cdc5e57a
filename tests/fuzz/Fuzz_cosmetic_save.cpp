// The cosmetic save and the comma-and-slash texts its lists hold: any bytes give a record and item
// states that write back to themselves, or a refusal.
#include <cstdlib>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/JsonRecord.h"
#include "game/cosmetic/CosmeticEncoder.h"
#include "game/cosmetic/CosmeticSaveData.h"

namespace {

using Game::CosmeticEncoder;

// Decoded states must encode to a text that decodes to the same states: a name read from a save
// can never hold a separator that would split it on the next load.
void CheckOwnership(const std::string& text) {
    const auto flags = CosmeticEncoder::GetCosmeticFlags(text);
    std::string again;
    for (const auto& [name, f] : flags) {
        if (name.empty() || name.find_first_of(",/") != std::string::npos) std::abort();
        again += CosmeticEncoder::GetVariationKey(name, f);
    }
    auto reread = CosmeticEncoder::GetCosmeticFlags(again);
    for (auto& [name, f] : reread) {
        const auto found = flags.find(name);
        if (found == flags.end()) std::abort();
        // Only the saved fields travel in an ownership entry.
        if (found->second.purchased != f.purchased || found->second.showed != f.showed ||
            found->second.unlocked != f.unlocked)
            std::abort();
    }
    if (reread.size() != flags.size()) std::abort();
}

void CheckRemote(const std::string& text) {
    const auto flags = CosmeticEncoder::GetRemoteCosmeticFlags(text);
    const auto costs = CosmeticEncoder::GetRemoteCosmeticCost(text);
    if (flags.size() != costs.size()) std::abort();
    std::string again;
    for (const auto& [name, f] : flags) again += CosmeticEncoder::GetRemoteVariationKey(name, f, costs.at(name));
    if (CosmeticEncoder::GetRemoteCosmeticFlags(again) != flags) std::abort();
    if (CosmeticEncoder::GetRemoteCosmeticCost(again) != costs) std::abort();

    const auto [enabled, order] = CosmeticEncoder::TryGetVariationOrder(text);
    if (enabled.size() != order.size()) std::abort();
    std::string orderText;
    for (const auto& [name, on] : enabled) orderText += CosmeticEncoder::GetVariationEndGameRewardKey(name, on, order.at(name));
    const auto reread = CosmeticEncoder::TryGetVariationOrder(orderText);
    if (reread.first != enabled || reread.second != order) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::QuietLog();
    const std::string text(FuzzSupport::Text(data, size));
    // The same texts arrive from remote configuration, not only inside a save.
    CheckRemote(text);
    CheckOwnership(text);

    Game::CosmeticSaveData record;
    if (!Engine::FromJson(Engine::StripUtf8Bom(text), record).parsed) return 0;
    for (const auto& entry : record.CostumeList) CheckOwnership(entry);
    for (const auto& entry : record.AccessoryList) CheckOwnership(entry);
    const std::string written = Engine::ToJson(record);
    Game::CosmeticSaveData reread;
    if (!Engine::FromJson(written, reread).parsed || Engine::ToJson(reread) != written) std::abort();
    return 0;
}
