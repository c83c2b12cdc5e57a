#pragma once

#include <string>

namespace Engine {

// Facts about the running program that game code asks for.
class Application {
public:
    // The version string of this build ("0.1.0"); a test may pretend to be another build.
    static const std::string& Version();
    static void SetVersion(std::string version);
    static void ResetVersion();
};

}  // namespace Engine
