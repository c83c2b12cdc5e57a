#pragma once

// Declared with the economy's progress panel, which implements it.
#include "game/economy/IProgressTimerPulse.h"
