#pragma once

// The start-upgrade panel's interface is declared with the economy that implements it.
#include "game/economy/IStartUpgradeManager.h"
