/*
 * Checks the game state holder and the launcher's paused flag. GameStateHandler keeps a current
 * and a previous state, shifts them on each change and announces the new one to its listeners. Its
 * shared instance follows the newest handler and falls back to a search once that one is
 * destroyed, which takes a frame of the world to finish.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "game/core/GameLauncher.h"
#include "game/core/GameStateHandler.h"

namespace GameCoreTests {
namespace {

using VantorCore::GameState;
using VantorCore::GameStateHandler;
using GameStateTest = CoreFixture;

// The numbers are pinned one by one, so inserting or reordering a state in the enumeration fails
// here.
TEST_F(GameStateTest, EnumerationValuesAreFixed) {
    const std::vector<std::pair<GameState, int>> table = {{GameState::Init, 0},     {GameState::InGame, 1},
                                                          {GameState::Bonus, 2},    {GameState::Finished, 3},
                                                          {GameState::Store, 4},    {GameState::Paused, 5}};
    for (const auto& [state, value] : table) EXPECT_EQ(static_cast<int>(state), value);
}

TEST_F(GameStateTest, ChangeToTheSameStateStillShiftsAndAnnounces) {
    auto* handler = world->CreateObject("State")->AddComponent<GameStateHandler>();
    EXPECT_EQ(handler->CurrentState(), GameState::Init);
    EXPECT_EQ(handler->PreviousState(), GameState::Init);
    std::vector<GameState> heard;
    auto c = handler->OnGameStateChanged.Connect([&](GameState s) { heard.push_back(s); });

    handler->ChangeGameState(GameState::InGame);
    handler->ChangeGameState(GameState::InGame);
    EXPECT_EQ(handler->CurrentState(), GameState::InGame);
    // The second change pushes InGame into the previous state as well, so Init is forgotten after
    // two equal changes.
    EXPECT_EQ(handler->PreviousState(), GameState::InGame);
    EXPECT_EQ(heard, (std::vector<GameState>{GameState::InGame, GameState::InGame}));

    // Store opened while paused remembers Paused; the settings exit returns to the previous state.
    handler->ChangeGameState(GameState::Paused);
    const GameState remembered = handler->CurrentState();
    handler->ChangeGameState(GameState::Store);
    handler->ChangeGameState(remembered);
    EXPECT_EQ(handler->CurrentState(), GameState::Paused);
    EXPECT_EQ(handler->PreviousState(), GameState::Store);
    // Only one step of history is kept. Returning to Paused made Store the previous state, so
    // going back now leads to Store and not to InGame.
    handler->ChangeGameState(handler->PreviousState());
    EXPECT_EQ(handler->CurrentState(), GameState::Store);
    c.Disconnect();
}

TEST_F(GameStateTest, InstanceIsTheNewestHandlerAndIsSearchedWhenGone) {
    Engine::GameObject* first = world->CreateObject("First");
    auto* a = first->AddComponent<GameStateHandler>();
    EXPECT_EQ(GameStateHandler::Instance(), a);
    auto* b = world->CreateObject("Second")->AddComponent<GameStateHandler>();
    EXPECT_EQ(GameStateHandler::Instance(), b);
    Engine::Destroy(b);
    // The destruction has to be completed by a frame before the instance is asked for again.
    world->Frame(1.0f / 60.0f);
    EXPECT_EQ(GameStateHandler::Instance(), a) << "the first active handler is searched for";
    // Destroying the object takes its handler with it, so the search finds none and returns null.
    Engine::Destroy(first);
    world->Frame(1.0f / 60.0f);
    EXPECT_EQ(GameStateHandler::Instance(), nullptr);
}

TEST_F(GameStateTest, LauncherStoresAndReturnsThePausedFlag) {
    EXPECT_TRUE(VantorCore::GameLauncher::SetGameStatus(true));
    EXPECT_TRUE(VantorCore::GameLauncher::IsGamePaused());
    // The call returns the flag it was given. Ending on false also keeps the static flag from
    // staying paused for later tests.
    EXPECT_FALSE(VantorCore::GameLauncher::SetGameStatus(false));
    EXPECT_FALSE(VantorCore::GameLauncher::IsGamePaused());
}

}  // namespace
}  // namespace GameCoreTests
