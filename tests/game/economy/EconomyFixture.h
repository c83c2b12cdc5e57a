#pragma once
// A small world for the economy: money, the owner of the progress record (saving to a real file
// in a private data folder), a recorder of what purchases show and report, and remote values.
#include <string>
#include <vector>

#include "game/economy/IUpgradeFeedback.h"
#include "game/economy/UpgradeValues.h"
#include "tests/game/MoneyWorld.h"

namespace EconomyTests {

using GameTests::HeldAdverts;
using GameTests::SaveHost;

class FeedbackLog : public Engine::Component, public Game::IUpgradeFeedback {
public:
    std::vector<std::string> lines;
    void PlayPurchaseEffect() override { lines.push_back("fx"); }
    void PlayLevelUpParticle() override { lines.push_back("particle"); }
    void ReportStartUpgrade(const std::string& eventName, int newLevel, Game::StartTypes type) override {
        lines.push_back(eventName + " " + std::string(Game::StartTypeName(type)) + " " +
                        std::to_string(newLevel));
    }
    void ShowNotice(const std::string& text) override { lines.push_back("notice " + text); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
};

class EconomyWorld : public GameTests::MoneyWorld {
protected:
    EconomyWorld() : MoneyWorld("vantor-economy-") {}
    void SetUp() override {
        MoneyWorld::SetUp();
        feedback = managers->AddComponent<FeedbackLog>();
    }

    FeedbackLog* feedback = nullptr;
};

}  // namespace EconomyTests
