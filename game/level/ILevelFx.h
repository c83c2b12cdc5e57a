#pragma once

namespace Game {

// The sound-and-haptic cues the level and its track objects play. The effects feature installs
// one; without it the cues are silent.
class ILevelFx {
public:
    virtual ~ILevelFx() = default;
    virtual void SpeedBoost() = 0;
    virtual void Win() = 0;
    virtual void GlassBreak() = 0;
};

class LevelFx {
public:
    static void Set(ILevelFx* fx) { current = fx; }
    static ILevelFx* Get() { return current; }
    static void SpeedBoost() {
        if (current) current->SpeedBoost();
    }
    static void Win() {
        if (current) current->Win();
    }
    static void GlassBreak() {
        if (current) current->GlassBreak();
    }

private:
    static inline ILevelFx* current = nullptr;
};

}  // namespace Game
