#pragma once

#include <memory>

#include "game/core/ActiveSaveData.h"

namespace Game {

// What purchases need of the owner of the live progress record (the game manager): the record
// itself, copying the money balance into it, and writing it to disk.
class IProgressSaveHost {
public:
    virtual ~IProgressSaveHost() = default;
    // The live record, shared with its owner; null before it is loaded.
    virtual std::shared_ptr<ActiveSaveData> SharedProgress() const = 0;
    virtual void CopyScoreIntoProgress() = 0;
    // False when nothing was written (a failed write, or a mode that keeps no progress).
    virtual bool WriteProgress() = 0;
};

}  // namespace Game
