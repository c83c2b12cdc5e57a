#include "game/core/BaseLevelManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/storage/Log.h"

namespace VantorCore {

namespace {
int32_t Count(const std::vector<std::string>& list) {
    return static_cast<int32_t>(std::min<std::size_t>(list.size(), INT32_MAX));
}
}  // namespace

void BaseLevelManager::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    const std::string problems = ValidateLevelLists();
    if (!problems.empty()) Engine::Log::Error("Level Manager: " + problems);
}

std::string BaseLevelManager::ValidateLevelLists() const {
    std::string problems;
    auto add = [&problems](const std::string& line) {
        if (!problems.empty()) problems += "\n";
        problems += line;
    };
    auto check = [&add](const std::vector<std::string>& list, const char* listName) {
        if (list.empty()) add(std::string(listName) + " is empty; it needs at least one level template");
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!Engine::Prefabs::Has(list[i]))
                add(std::string(listName) + "[" + std::to_string(i) + "]: no level template named \"" + list[i] + "\"");
    };
    check(levelList, "levelList");
    check(randomLevelList, "randomLevelList");
    return problems;
}

void BaseLevelManager::LoadLevel() {
    LoadLevel(playSpecificLevel ? levelToPlay : currentLevelIndex);
}

void BaseLevelManager::RememberLevelIndex(int32_t levelIndex) {
    auto contains = [&] {
        return std::find(previousLevelList.begin(), previousLevelList.end(), levelIndex) != previousLevelList.end();
    };
    const auto capacity = static_cast<std::size_t>(std::max(previousLevelCount, 0));
    if (previousLevelList.size() >= capacity && !contains() && !previousLevelList.empty()) previousLevelList.pop_front();
    if (previousLevelList.size() <= capacity && !contains() && previousLevelCount != 0)
        previousLevelList.push_back(levelIndex);
}

std::string BaseLevelManager::ChooseTemplate(int32_t levelIndex) {
    if (isRandom && !randomLevelList.empty()) {
        const int32_t count = Count(randomLevelList);
        if (currentLevelIndex >= count) currentLevelIndex = count - 1;
        if (currentLevelIndex < 0) {
            // Only a damaged or edited save gets here; the first random level is the safe place.
            Engine::Log::Warning("Level Manager: random level index " + std::to_string(currentLevelIndex) +
                                 " is out of range; playing random level 0");
            currentLevelIndex = 0;
        }
        return randomLevelList[static_cast<std::size_t>(currentLevelIndex)];
    }
    if (levelList.empty()) {
        Engine::Log::Error("Level Manager: levelList is empty; there is no level to load");
        return {};
    }
    int32_t index = std::min(levelIndex, Count(levelList) - 1);
    if (index < 0) {
        Engine::Log::Warning("Level Manager: level index " + std::to_string(levelIndex) +
                             " is out of range; playing level 0");
        index = 0;
        if (currentLevelIndex < 0) currentLevelIndex = 0;
    }
    return levelList[static_cast<std::size_t>(index)];
}

void BaseLevelManager::LoadLevel(int32_t levelIndex) {
    RememberLevelIndex(levelIndex);
    OnBeforeLevelLoad.Invoke(*this);
    DestroyCurrentLevel();
    const std::string name = ChooseTemplate(levelIndex);
    if (name.empty()) return;
    Engine::GameObject* instance = Engine::Instantiate(name, Engine::Vec3(0.0f), Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!instance) {
        Engine::Log::Error("Level Manager: no level template named \"" + name + "\"");
        return;
    }
    currentLevelObject = instance;
    LevelMono* level = instance->GetComponent<LevelMono>();
    if (!level) Engine::Log::Error("Level Manager: level template \"" + name + "\" has no level component");
    currentLevel = level;
    OnAfterLevelLoad.Invoke(*this, AfterLevelLoadEventArgs{level, instance});
}

void BaseLevelManager::DestroyCurrentLevel() {
    if (Engine::GameObject* go = currentLevelObject.Get()) Engine::Destroy(go);
    currentLevelObject.Reset();
    currentLevel.Reset();
}

void BaseLevelManager::LoadNextLevel() {
    if (playSpecificLevel) {
        LoadLevel(levelToPlay);
        return;
    }
    const int64_t index = static_cast<int64_t>(currentLevelIndex) + 1;
    if (index >= Count(levelList)) throw std::invalid_argument("There is no next level.");
    currentLevelIndex = static_cast<int32_t>(index);
    LoadLevel(currentLevelIndex);
}

void BaseLevelManager::LoadRandom() {
    LoadLevel(playSpecificLevel ? levelToPlay : RandomizeLevelIndex());
}

int32_t BaseLevelManager::RandomizeLevelIndex() {
    if (!randomLevelList.empty()) {
        // A fixed cycle through the random list, in list order.
        const int64_t next = static_cast<int64_t>(currentLevelIndex) + 1;
        currentLevelIndex = next < Count(randomLevelList) && next >= 0 ? static_cast<int32_t>(next) : 0;
        return currentLevelIndex;
    }
    const int32_t count = Count(levelList);
    if (count <= 1) return currentLevelIndex;
    // Any level from tutorialLevelCount on except the current one. Drawn directly from the
    // candidates: when the current level is the only one, redrawing until another came up would
    // never end.
    const int32_t low = std::clamp(tutorialLevelCount, 0, count);
    const bool currentInRange = currentLevelIndex >= low && currentLevelIndex < count;
    const int32_t candidates = count - low - (currentInRange ? 1 : 0);
    if (candidates <= 0) return currentLevelIndex;
    int32_t index = low + Engine::Random::Range(0, candidates);
    if (currentInRange && index >= currentLevelIndex) ++index;
    return index;
}

void BaseLevelManager::SetRandomLevelIndex() {
    int32_t index = RandomizeLevelIndex();
    if (!randomLevelList.empty()) {
        if (index >= Count(randomLevelList)) index = Count(randomLevelList) - 1;
    } else {
        // Without random levels the pick comes from the ordered list; clamping it against an empty
        // list would make it -1.
        Engine::Log::Error("Level Manager: randomLevelList is empty; picking from levelList instead");
        if (!levelList.empty()) index = std::clamp(index, 0, Count(levelList) - 1);
    }
    currentLevelIndex = index;
}

void BaseLevelManager::SetCurrentLevelIndex(int32_t index) {
    // Clamped against the list of the phase being played: in the random phase the index points into
    // the random list, which may be longer than the ordered one. A negative index is kept (-1 marks
    // "before the first random level"); LoadLevel makes any negative index safe.
    const std::vector<std::string>& list = isRandom && !randomLevelList.empty() ? randomLevelList : levelList;
    if (!list.empty() && index >= Count(list)) index = Count(list) - 1;
    currentLevelIndex = index;
}

}  // namespace VantorCore
