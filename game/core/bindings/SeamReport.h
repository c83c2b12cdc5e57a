#pragma once

#include <string>
#include <vector>

namespace Game {

// The features that arrive through small interfaces (popups, cosmetics, adverts, upgrades, offers,
// the store, the remote look): which of them the running world has no implementation of.
std::vector<std::string> MissingSeams();

// Writes one line per missing feature to the log, once per process and feature; start-up calls it
// after the first level has loaded, so a feature left out of the build is said, never silent.
void ReportMissingSeams();

}  // namespace Game
