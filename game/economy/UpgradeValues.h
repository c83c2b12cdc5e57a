#pragma once

#include "engine/core/Event.h"

namespace Game {

// The board where the upgrades post their current effect (starting level, income multiplier, shield
// charges, power) and the notifications that carry a purchase to the ball and the bonus section.
// One per process and never saved: the upgrade buttons rebuild every value from the save.
class UpgradeValues {
public:
    static float CurrentIncomeValue;
    static int CurrentLevelValue;
    static int CurrentShieldValue;
    static int CurrentPowerValue;
    static int CurrentExtraStartLevelValue;

    static Engine::Event<> OnLevelValueChangedAction;
    static Engine::Event<> OnPowerValueChangedAction;
    static Engine::Event<> OnShieldValueChangedAction;
    static Engine::Event<> OnChangeCurrentExtraStartLevelAction;
    static Engine::Event<> OnIncomeValueChangedAction;
    static Engine::Event<> OnStartUpgradePurchased;
    static Engine::Event<> OnReviveAction;

    // The setters raise nothing: the purchase that called them raises its own notification.
    static void ChangeCurrentIncomeValue(float value) { CurrentIncomeValue = value; }
    static void ChangeCurrentLevelValue(int value) { CurrentLevelValue = value; }
    static void ChangeCurrentShieldValue(int value) { CurrentShieldValue = value; }
    static void ChangeCurrentPowerValue(int value) { CurrentPowerValue = value; }
    // This one tells the ball at once, since the offer that grants it has no follow-up of its own.
    static void ChangeCurrentExtraStartLevelValue(int value);

    // Back to the start-of-process state, handlers included (a fresh session in the same process).
    static void Reset();
};

}  // namespace Game
