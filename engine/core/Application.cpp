/*
 * Keeps the version string in a function-local static, built on first use, which SetVersion
 * replaces and ResetVersion sets back to the compiled-in value.
 */
#include "engine/core/Application.h"

namespace Engine {

namespace {
std::string& Current() {
    static std::string version = VANTOR_VERSION;
    return version;
}
}  // namespace

const std::string& Application::Version() {
    return Current();
}
void Application::SetVersion(std::string version) {
    Current() = std::move(version);
}
void Application::ResetVersion() {
    Current() = VANTOR_VERSION;
}

}  // namespace Engine
