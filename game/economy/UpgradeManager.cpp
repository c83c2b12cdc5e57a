/*
 * Builds the runtime copies of the authored upgrades, prices them, gives them their saved levels
 * and routes purchases and resets to them. Initialize parses the remote price text before it
 * clones, because CloneData applies an override only at the moment a copy is made. LoadAllUpgrades
 * then pairs copies with save records, and Purchase and ResetUpgrade find a copy by its key. Key
 * equality is the sole link between an authored upgrade, its copy, its override and its record.
 */
#include "game/economy/UpgradeManager.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "game/core/ActiveSaveData.h"
#include "game/economy/EconomyServices.h"
#include "game/economy/IProgressSaveHost.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

namespace {

bool IsBlank(std::string_view s) {
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part, so the
// caller can count fields. The views point into `text` and must not outlive its characters.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return parts;
}

// A decimal int32 with an optional sign and white space around it; nothing else (no fraction,
// no exponent, nothing out of range).
std::optional<int32_t> ParseInt32(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so the plus is dropped here, and only before a
    // digit: "+-5" still fails.
    if (s.size() > 1 && s.front() == '+' && std::isdigit(static_cast<unsigned char>(s[1])))
        s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check turns away partial numbers: "12.5" stops at the point with 12 read, and is
    // refused.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::map<std::string, UpgradePriceOverride> UpgradeManager::ParsePriceOverride(std::string_view text) {
    std::map<std::string, UpgradePriceOverride> result;
    if (IsBlank(text)) return result;
    for (std::string_view entry : Split(text, ItemSeparator)) {
        if (IsBlank(entry)) continue;
        const auto parts = Split(entry, VariableSeparator);
        if (parts.size() != 3) continue;
        const std::string key(parts[0]);
        // Only an accepted entry claims its key: in "a,x,1/a,5,2" the first is skipped for its bad
        // number and the second gives a = {5, 2}. Keys are not trimmed, so " a" and "a" are
        // different keys.
        if (result.contains(key)) continue;
        const auto start = ParseInt32(parts[1]);
        const auto perLevel = ParseInt32(parts[2]);
        if (start && perLevel) result.emplace(key, UpgradePriceOverride{*start, *perLevel});
    }
    return result;
}

void UpgradeManager::Initialize() {
    if (initialized) return;
    initialized = true;
    SetRemoteData();
    CloneData();
}

void UpgradeManager::SetRemoteData() {
    const std::string text = PublisherExtension::GetRemoteString(RemoteKeys::OverrideUpgradePriceDataKey, "");
    for (const auto& [key, value] : ParsePriceOverride(text)) {
        // A key that already has an override keeps it, so a repeated call can add keys but not
        // change a price.
        if (overrideStartPrice.contains(key) || overrideCostPerLevel.contains(key)) continue;
        overrideStartPrice.emplace(key, value.startPrice);
        overrideCostPerLevel.emplace(key, value.costPerLevel);
    }
}

void UpgradeManager::CloneData() {
    for (const auto& authored : allUpgradesList) {
        // A key that already has a copy is passed over, so calling this again adds what is missing
        // and leaves existing copies with their levels. Of two authored upgrades sharing a key,
        // the first one is used.
        if (!authored || GetUpgradeClone(authored->UpgradeKeyName())) continue;
        std::shared_ptr<UpgradeBase> copy = authored->Clone();
        if (auto it = overrideStartPrice.find(copy->UpgradeKeyName()); it != overrideStartPrice.end())
            copy->ChangeStartCost(it->second);
        if (auto it = overrideCostPerLevel.find(copy->UpgradeKeyName()); it != overrideCostPerLevel.end())
            copy->ChangeCostPerLevel(it->second);
        allUpgradesListClones.push_back(std::move(copy));
    }
}

void UpgradeManager::LoadAllUpgrades(const std::vector<VantorCore::UpgradeSaveData>& allUpgradesFromSave,
                                     ActiveSaveData& save) {
    CloneData();
    // The records may be the save's own list, which the loop rewrites: read from a copy.
    const std::vector<VantorCore::UpgradeSaveData> records = allUpgradesFromSave;
    // The loop walks its own list of shared pointers, so it stays valid and the objects stay alive
    // even if applying a level reaches back into this manager. The same list is put back at the
    // end.
    const auto copies = allUpgradesListClones;
    for (const auto& copy : copies) {
        const VantorCore::UpgradeSaveData* found = nullptr;
        for (const auto& r : records)
            if (r.upgradeKeyName == copy->UpgradeKeyName()) {
                found = &r;
                break;
            }
        if (found) {
            copy->SetUpgradeLevel(found->upgradeLevel);
            copy->ApplyUpgradeFromSave(save);
        } else {
            // An upgrade without a record gets one at its present level with a purchase count of
            // 0.
            save.SetUpgrade({copy->UpgradeKeyName(), copy->CurrentUpgradeLevel(), 0});
        }
    }
    allUpgradesListClones = copies;
}

UpgradeBase* UpgradeManager::GetUpgradeClone(std::string_view key) const {
    for (const auto& copy : allUpgradesListClones)
        if (copy->UpgradeKeyName() == key) return copy.get();
    return nullptr;
}

bool UpgradeManager::Purchase(const UpgradeBase& definition) {
    UpgradeBase* copy = GetClone(definition);
    if (!copy) return false;
    IProgressSaveHost* host = FindEconomyService<IProgressSaveHost>();
    if (!host) ReportMissingEconomyService("progress save host", "upgrade levels are not kept");
    // The shared pointer keeps the progress record alive through the whole purchase.
    const std::shared_ptr<ActiveSaveData> save = host ? host->SharedProgress() : nullptr;
    // The balance goes in before the level-up and the write comes last, so one write holds both
    // the new balance and the new level. Without a host the copy is still notified, with a null
    // record, and the result is still true.
    if (host) host->CopyScoreIntoProgress();
    copy->OnUpgraded(save.get());
    if (host) host->WriteProgress();
    return true;
}

void UpgradeManager::ResetUpgrades(ActiveSaveData& save) {
    for (const auto& copy : allUpgradesListClones) ResetUpgrade(copy->UpgradeKeyName(), save);
}

void UpgradeManager::ResetUpgrade(std::string_view key, ActiveSaveData& save) {
    // A key without a copy is ignored.
    if (UpgradeBase* copy = GetUpgradeClone(key)) copy->ResetUpgrade(save);
}

}  // namespace Game
