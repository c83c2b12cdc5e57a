#pragma once

#include <string>
#include <vector>

namespace VantorCore {

// An authored transition: indices into the machine's state list and condition-name list. The name
// lists and the toggle are for the authoring tool only.
struct TransitionDefiner {
    std::string name;
    bool isToggle = false;
    int fromState = 0;
    int toState = 0;
    int condition = 0;
    std::vector<std::string> conditions;
    std::vector<std::string> states;
};

// Taken from whatever state is current.
struct AnyTransitionDefiner {
    std::string name;
    bool isToggle = false;
    int toState = 0;
    int condition = 0;
    std::vector<std::string> conditions;
    std::vector<std::string> states;
};

}  // namespace VantorCore
