#pragma once

#include <string>

namespace VantorCore {

// A class named by its qualified name ("Game.CameraManager"). C++ cannot look a class up by name,
// so the name is matched against what a controlled component says it is (IAIControllable).
struct ClassTypeReference {
    std::string classRef;

    const std::string& Type() const { return classRef; }
    bool IsEmpty() const { return classRef.empty(); }
};

}  // namespace VantorCore
