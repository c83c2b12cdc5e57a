#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace EngineTest {

// A shared journal the test components write to, so a test can compare the whole order of hooks.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Logs every lifecycle hook as "<tag>.<Hook>"; callbacks let a test act from inside a hook.
class Recorder : public Engine::Component {
public:
    explicit Recorder(std::string t = "R") : tag(std::move(t)) {}
    std::string tag;
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    int updates = 0;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Journal().push_back(tag + ".FixedUpdate"); }
    void Update() override {
        ++updates;
        Note("Update", onUpdate);
    }
    void LateUpdate() override { Journal().push_back(tag + ".LateUpdate"); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* hook, const std::function<void(Recorder&)>& f) {
        Journal().push_back(tag + "." + hook);
        if (f) f(*this);
    }
};

// A component with no behaviour, for searches that must miss.
class Quiet : public Engine::Component {};

}  // namespace EngineTest
