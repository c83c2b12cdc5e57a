#pragma once

#include <cstdint>

namespace Game {

struct ActiveSaveData;

// The section's records in the game save, read through the game manager. Saved values are checked
// before use: a damaged or hand-edited save may hold a negative count, a huge record or a distance
// that is not a number, and none of them may shrink the section, overflow its loops or index the
// podium list below 0. Without a game manager there is no record (all read as 0, saving is skipped).
namespace BonusSave {

ActiveSaveData* Data();
int32_t HighScore();
float HighDistance();
int32_t LevelEndCompleteCount();
// Writes the record to the game save; false when there is none or the write failed.
bool Save();

// The same checks on raw values.
int32_t ValidCount(int32_t saved);
float ValidDistance(float saved);

}  // namespace BonusSave
}  // namespace Game
