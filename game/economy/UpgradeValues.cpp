/*
 * Holds the single process-wide storage for the upgrade effect values and their events. The values
 * start at zero, and Reset returns them there and drops the handlers.
 */
#include "game/economy/UpgradeValues.h"

namespace Game {

float UpgradeValues::CurrentIncomeValue = 0;
int UpgradeValues::CurrentLevelValue = 0;
int UpgradeValues::CurrentShieldValue = 0;
int UpgradeValues::CurrentPowerValue = 0;
int UpgradeValues::CurrentExtraStartLevelValue = 0;

Engine::Event<> UpgradeValues::OnLevelValueChangedAction;
Engine::Event<> UpgradeValues::OnPowerValueChangedAction;
Engine::Event<> UpgradeValues::OnShieldValueChangedAction;
Engine::Event<> UpgradeValues::OnChangeCurrentExtraStartLevelAction;
Engine::Event<> UpgradeValues::OnIncomeValueChangedAction;
Engine::Event<> UpgradeValues::OnStartUpgradePurchased;
Engine::Event<> UpgradeValues::OnReviveAction;

void UpgradeValues::ChangeCurrentExtraStartLevelValue(int value) {
    // The value is stored before the event is raised, so handlers that read it see the new one.
    CurrentExtraStartLevelValue = value;
    OnChangeCurrentExtraStartLevelAction.Invoke();
}

void UpgradeValues::Reset() {
    CurrentIncomeValue = 0;
    CurrentLevelValue = CurrentShieldValue = CurrentPowerValue = CurrentExtraStartLevelValue = 0;
    // Handlers are dropped without being told that the values went to zero, so listeners must
    // connect again afterwards. An event added to the class needs a place in this list too.
    for (Engine::Event<>* e : {&OnLevelValueChangedAction, &OnPowerValueChangedAction,
                               &OnShieldValueChangedAction, &OnChangeCurrentExtraStartLevelAction,
                               &OnIncomeValueChangedAction, &OnStartUpgradePurchased, &OnReviveAction})
        e->Clear();
}

}  // namespace Game
