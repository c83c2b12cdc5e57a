// Checks a folder of level files the way the game does before it starts, and then proves each level
// can be won by walking a greedy path through it, on every route its side roads offer. Prints one line per
// level; exits with 1 when a file is invalid, a level cannot be won, or a level plays shorter than 25 s or
// longer than 45 s.
//
//   vantor_level_check [LEVELS-FOLDER] [--steps]     (default: the levels of the assets root)
#include <cstdio>
#include <cstring>
#include <string>
#include "engine/storage/Assets.h"
#include "game/content/LevelSet.h"
#include "game/content/PathChecker.h"

int main(int argc, char** argv) {
    std::string folder = (Engine::Assets::Root() / "levels").string();
    bool steps = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steps") == 0)
            steps = true;
        else
            folder = argv[i];
    }
    const Game::LevelSet set = Game::LoadLevelSet(folder);
    for (const std::string& line : set.ErrorLines()) std::fprintf(stderr, "%s\n", line.c_str());
    bool ok = set.Ok();
    std::printf("%-12s %-10s %-12s %8s %7s %6s %6s %6s %6s %6s\n", "prefab", "name", "route", "length",
                "time", "final", "lowest", "gap", "objs", "obst");
    for (const auto& level : set.levels) {
        int obstacles = 0;
        for (const auto& o : level.objects) obstacles += o.kind == Game::ObjectKind::Obstacle;
        // Every route: the main road alone and each choice of side roads, wherever the obstacles
        // with side choices stand.
        for (const Game::PathReport& r : Game::WalkEveryRoute(level)) {
            std::string route = "main";
            for (size_t i = 0; i < level.sideRoads.size(); ++i)
                if ((r.sideRoadsTaken >> i) & 1u) route += "+" + level.sideRoads[i].name;
            const std::string note = (r.outcome.empty() ? std::string() : "[" + r.outcome + "] ") +
                                     (r.winnable ? std::string() : "NOT WINNABLE: " + r.failure);
            std::printf("%-12s %-10s %-12s %6.0f m %5.1f s %6d %6d %5.1fm %6zu %6d %s\n",
                        level.prefabName.c_str(), level.name.c_str(), route.c_str(), level.roadLength,
                        r.seconds, r.finalLevel, r.lowestLevel, r.narrowestGap, level.objects.size(),
                        obstacles, note.c_str());
            if (steps)
                for (const auto& s : r.steps)
                    std::printf("    %6.1f m  lane %+5.1f  level %4d  %s\n", s.at, s.lane, s.levelAfter,
                                s.taken.c_str());
            if (!r.winnable) ok = false;
            if (r.winnable && (r.seconds < 25 || r.seconds > 45)) {
                std::fprintf(stderr, "%s (%s): plays %.1f s; levels should last 25 to 45 s\n",
                             level.file.c_str(), route.c_str(), r.seconds);
                ok = false;
            }
        }
    }
    return ok ? 0 : 1;
}
