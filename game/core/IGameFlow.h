#pragma once

#include <cstdint>
#include <memory>

namespace Engine {
class Curve;
}

namespace Game {

struct ActiveSaveData;
class LevelManager;
class ResourceContainer;

// What the rest of the game asks of the game manager: the live progress record and its saving, the
// level list, the win save and the random-phase tunables. The game manager itself sits in the top
// layer (it holds every concrete manager); everything below reaches it through this interface.
class IGameFlow {
public:
    // The live progress record, shared by every reader and writer; null before start-up.
    virtual Game::ActiveSaveData* ActiveSaveData() const = 0;
    // Writes the live record to disk now; false when there is nothing to write or it failed.
    virtual bool SaveActiveData() = 0;
    virtual Game::LevelManager* LevelManager() const = 0;
    virtual void ExecuteWinCaseSaveActions() = 0;

    virtual bool CheckRandomLevelDivisionValueAndNumber(int32_t& randomDivisionValue, int32_t& levelNumber,
                                                        int32_t& passedRandomLevelCount,
                                                        bool includeFirstRandomOrder) const = 0;
    virtual void GetLevelListCounts(int32_t& levelListCount, int32_t& randomLevelListCount) const = 0;
    virtual const std::shared_ptr<Game::ResourceContainer>& ResourceContainer() const = 0;

    // The random-phase scaling of authored numbers.
    virtual Engine::Curve& RandomMultiplierCurve() = 0;
    virtual const Engine::Curve& RandomMultiplierCurve() const = 0;
    virtual int32_t MAXRandomLevel() const = 0;
    virtual bool IsAutoEconomy() const = 0;
    virtual bool UseAutoMinMax() const = 0;
    virtual bool UsePercentRandomScale() const = 0;
    virtual bool UseFlatAddRandomScale() const = 0;
    virtual bool EnableAutoLevelExcludes() const = 0;
    virtual float AutoMin() const = 0;
    virtual float AutoMax() const = 0;
    virtual bool IsAutomatedRandomScaleCurve() const = 0;
    virtual void SetIsAutomatedRandomScaleCurve(bool value) = 0;

    // The game manager of the running world, or null (a level or a test scene without one).
    static IGameFlow* Find();

protected:
    ~IGameFlow() = default;
};

}  // namespace Game
