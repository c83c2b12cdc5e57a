#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/IInitializable.h"
#include "game/core/LevelMono.h"

namespace VantorCore {

struct AfterLevelLoadEventArgs {
    LevelMono* CurrentLevelMono = nullptr;  // the new level instance; null if its template has no level
    Engine::GameObject* CurrentLevelObject = nullptr;
};

// Owns the two lists of level templates (prefab names): the ordered list, played once from the
// start, and the random list, cycled in list order once the ordered list is exhausted. Keeps one live
// level and a short queue of recently loaded indices.
class BaseLevelManager : public Engine::Component, public IInitializable {
public:
    // Checks the level lists; with an empty or unknown entry the game cannot run its levels.
    void Initialize() override;
    // Empty when both lists are usable; otherwise what is wrong, one line per fault.
    std::string ValidateLevelLists() const;

    void LoadLevel();
    void LoadLevel(int32_t levelIndex);
    void LoadNextLevel();
    void LoadRandom();
    int32_t RandomizeLevelIndex();
    void SetRandomLevelIndex();
    void SetCurrentLevelIndex(int32_t index);
    void SetPreviousLevelList(const std::deque<int32_t>& queue) { previousLevelList = queue; }
    void DestroyCurrentLevel();

    // Authored settings.
    bool PlaySpecificLevel() const { return playSpecificLevel; }
    void SetPlaySpecificLevel(bool value) { playSpecificLevel = value; }
    const std::vector<std::string>& LevelList() const { return levelList; }
    void SetLevelList(std::vector<std::string> list) { levelList = std::move(list); }
    const std::vector<std::string>& RandomLevelList() const { return randomLevelList; }
    void SetRandomLevelList(std::vector<std::string> list) { randomLevelList = std::move(list); }
    int32_t LevelToPlay() const { return levelToPlay; }
    void SetLevelToPlay(int32_t index) { levelToPlay = index; }
    int32_t TutorialLevelCount() const { return tutorialLevelCount; }
    void SetTutorialLevelCount(int32_t count) { tutorialLevelCount = count; }
    int32_t PreviousLevelCount() const { return previousLevelCount; }
    void SetPreviousLevelCount(int32_t count) { previousLevelCount = count; }

    const std::deque<int32_t>& PreviousLevelList() const { return previousLevelList; }
    int32_t CurrentLevelIndex() const { return currentLevelIndex; }
    bool IsRandom() const { return isRandom; }
    void SetIsRandom(bool value) { isRandom = value; }
    LevelMono* CurrentLevel() const { return currentLevel.Get(); }
    bool IsInitialized() const { return isInitialized; }

    Engine::Event<Engine::Component&> OnBeforeLevelLoad;
    Engine::Event<Engine::Component&, const AfterLevelLoadEventArgs&> OnAfterLevelLoad;

private:
    void RememberLevelIndex(int32_t levelIndex);
    // The template to build and the index it has in its list; empty when there is none.
    std::string ChooseTemplate(int32_t levelIndex);

    bool playSpecificLevel = false;
    std::vector<std::string> levelList;
    std::vector<std::string> randomLevelList;
    int32_t levelToPlay = 0;
    int32_t tutorialLevelCount = 0;
    int32_t previousLevelCount = 0;
    std::deque<int32_t> previousLevelList;
    Engine::Ref<LevelMono> currentLevel;
    Engine::Ref<Engine::GameObject> currentLevelObject;
    int32_t currentLevelIndex = 0;
    bool isRandom = false;
    bool isInitialized = false;
};

}  // namespace VantorCore
