#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AutoPlayer.h"
#include "app/GameSession.h"
#include "engine/storage/Assets.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/services/http/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;

// The program as a player starts it, told through the environment where the studio's event service
// is: a level played by the built-in player reaches a real server on loopback.
class StudioReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("vantor-studio-app-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        Engine::DataFolder::SetOverride(data);
        Engine::Assets::SetRoot(VANTOR_ASSETS_DIR);
        ::setenv("VANTOR_STUDIO_URL", server.Url().c_str(), 1);
        ::setenv("VANTOR_STUDIO_APP_ID", "vantor-roll-test", 1);
        ::setenv("VANTOR_STUDIO_KEY", "dGVzdDprZXk=", 1);
    }
    void TearDown() override {
        ::unsetenv("VANTOR_STUDIO_URL");
        ::unsetenv("VANTOR_STUDIO_APP_ID");
        ::unsetenv("VANTOR_STUDIO_KEY");
        Engine::DataFolder::ClearOverride();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
    TestHttp::LoopbackServer server;
    fs::path data;
};

TEST_F(StudioReportsTest, APlayedLevelAndThePlayTimeReachTheStudioService) {
    {
        App::SessionOptions options;
        options.autoplay = true;
        options.seed = 7;
        App::GameSession session(options, nullptr);
        session.Start();
        // Until the first level's end screen: the run is written down only when the player leaves it,
        // and by then the next level has started.
        auto ended = [&] { return session.Autoplayer()->Result().wins + session.Autoplayer()->Result().fails; };
        for (int frame = 0; frame < 60 * 60 * 10 && ended() == 0; ++frame) session.Frame();
        ASSERT_EQ(ended(), 1);
        for (int frame = 0; frame < 70; ++frame) session.Frame();  // the sending loop looks once a second
        session.World().SendApplicationQuit();
    }  // the end of the program is the quit flush

    const std::string player = Engine::PreferenceStore::Instance().GetString("ID");
    EXPECT_FALSE(player.empty());
    std::vector<std::string> oneTime;
    int playTimePosts = 0;
    for (const auto& r : server.Requests()) {
        EXPECT_EQ(r.authorization, "Basic dGVzdDprZXk=");
        EXPECT_EQ(r.contentType, "application/json");
        const auto body = nlohmann::json::parse(r.body);
        if (r.path == "/api/installations/level_event_occured") {
            EXPECT_EQ(body["AppId"], "vantor-roll-test");
            EXPECT_EQ(body["UserId"], player);
            EXPECT_EQ(body["Level"], 1);
            for (const auto& e : body["OneTimeEvents"]) {
                const std::string text = e.get<std::string>();
                oneTime.push_back(text.substr(0, text.find("#!!#")));  // the event's key
            }
        } else {
            EXPECT_EQ(r.path, "/api/installations/player_play_time");
            EXPECT_EQ(body["app_id"], "vantor-roll-test");
            EXPECT_GE(std::stoll(body["milli_seconds"].get<std::string>()), 0);
            ++playTimePosts;
        }
    }
    ASSERT_EQ(oneTime.size(), 2u);
    EXPECT_EQ(oneTime[0], "level_started");
    EXPECT_TRUE(oneTime[1] == "level_completed" || oneTime[1] == "level_failed") << oneTime[1];
    EXPECT_EQ(playTimePosts, 1) << "the foreground period, posted at quit";
}

}  // namespace
