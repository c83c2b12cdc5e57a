#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "EffectsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiObject.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/ScoreManager.h"
#include "game/presentation/effects/Coin.h"
#include "game/presentation/effects/CoinPrefab.h"
#include "game/presentation/effects/CoinSpawner.h"
#include "game/presentation/effects/PoolManager.h"

namespace Game {
namespace {

using Testing::EffectsFixture;
constexpr float Dt = 1.0f / 60.0f;

// When a coin built now arrives, frame by frame at 1/60 s: the fall counts its delay down five
// times faster than time, then the flight advances by twice the frame time until it passes 1.
int ExpectedArrivalFrame(float delay) {
    float d = delay, t = 0.0f;
    for (int frame = 1; frame < 1000; ++frame) {
        d -= Coin::DelayRate * Dt;
        if (d > 0.0f) continue;
        t += Coin::FlightRate * Dt;
        if (t > 1.0f) return frame;
    }
    return -1;
}

class CoinBurstTest : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        world->System<Engine::Ui::UiSystem>().SetScreenSize(Engine::Screen::Width(),
                                                            Engine::Screen::Height());
        score = world->CreateObject("ScoreManager")->AddComponent<ScoreManager>();
        score->SetScore(100);
        pool = world->CreateObject("PoolManager")->AddComponent<PoolManager>();
        CoinPrefab::AddPool(*pool, 4);
        canvas = Engine::Ui::CreateUiObject("Canvas");
        canvas->AddComponent<Engine::Ui::Canvas>();
        canvas->AddComponent<Engine::Ui::CanvasScaler>();
        Engine::Ui::RectOf(canvas)->Stretch();
        Engine::GameObject* counter = Engine::Ui::CreateUiObject("MoneyCounter", canvas);
        moneyCounter = Engine::Ui::RectOf(counter);
        moneyCounter->Place(Engine::Vec2(1.0f, 0.0f), Engine::Vec2(240, 90), Engine::Vec2(-160, 90));
        spawner = CoinPrefab::CreateSpawner(*canvas, moneyCounter);
        camera = world->CreateObject("Camera");
        camera->GetTransform().SetPosition(Engine::Vec3(0, 6, -10));
        camera->GetTransform().SetRotation(Engine::QuatFromEuler(Engine::Vec3(20, 0, 0)));
        camera->AddComponent<Engine::Camera>();
        score->OnScoreIncreased.Connect([this](ScoreManager&) { ++notifications; });
        Frames(1);  // lays the interface out
    }
    std::vector<Coin*> FlyingCoins() {
        std::vector<Coin*> out;
        for (Coin* c : spawner->GetGameObject().GetComponentsInChildren<Coin>()) out.push_back(c);
        return out;
    }
    Engine::Vec2 ScreenPointOf(const Engine::Vec3& coinLocal) {
        const float scale = canvas->GetComponent<Engine::Ui::Canvas>()->ScaleFactor();
        const Engine::Vec2 centre = Engine::Ui::RectOf(&spawner->GetGameObject())->ScreenRect().Center();
        return centre + Engine::Vec2(coinLocal.x, -coinLocal.y) * scale;
    }

    ScoreManager* score = nullptr;
    PoolManager* pool = nullptr;
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* camera = nullptr;
    Engine::Ui::RectTransform* moneyCounter = nullptr;
    CoinSpawner* spawner = nullptr;
    int notifications = 0;
};

TEST_F(CoinBurstTest, EachCoinReachesTheCounterOnTimeAndPaysOnArrival) {
    ASSERT_EQ(CoinSpawner::Instance(), spawner);
    const Engine::Vec3 wall(1.0f, 1.0f, 12.0f);
    const int count = 7;  // more than the pool's 4: it grows
    spawner->SpawnCoins(wall, count, -1, true, true, false);
    std::vector<Coin*> coins = FlyingCoins();
    ASSERT_EQ(static_cast<int>(coins.size()), count);
    EXPECT_EQ(score->GameScore(), 100);  // nothing is paid at the spawn

    // Every coin starts at the wall's screen point.
    const Engine::Vec3 s = camera->GetComponent<Engine::Camera>()->WorldToScreenPoint(wall);
    const Engine::Vec2 wallOnScreen(s.x,
                                    static_cast<float>(Engine::Screen::Height()) - s.y);  // rects run y down
    std::map<Coin*, int> expected;
    for (Coin* c : coins) {
        EXPECT_NEAR(glm::distance(ScreenPointOf(c->LocalPosition()), wallOnScreen), 0.0f, 0.05f);
        EXPECT_EQ(c->AddAmount(), 1);
        EXPECT_GE(c->Delay(), Coin::FallDelayMin);
        EXPECT_LE(c->Delay(), Coin::FallDelayMax);
        expected[c] = ExpectedArrivalFrame(c->Delay());
    }
    std::map<Coin*, int> arrived;
    int currentFrame = 0;
    for (Coin* c : coins) {
        c->OnCoinScored.Connect([&, c](int) {
            arrived[c] = currentFrame;
            // At arrival the coin sits on the counter.
            EXPECT_NEAR(glm::distance(ScreenPointOf(c->LocalPosition()), moneyCounter->ScreenRect().Center()),
                        0.0f, 0.05f);
        });
    }
    int paidBefore = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        currentFrame = frame;
        Frames(1);
        int due = 0;
        for (auto& [c, f] : expected) due += f <= frame ? 1 : 0;
        EXPECT_EQ(score->GameScore(), 100 + due) << "frame " << frame;
        paidBefore = due;
    }
    EXPECT_EQ(paidBefore, count);
    for (auto& [c, f] : expected) {
        ASSERT_TRUE(arrived.count(c));
        EXPECT_EQ(arrived[c], f);
        EXPECT_GE(f, 31);           // half a second of flight after at least one fall frame
        EXPECT_LE(f, 31 + 18 + 1);  // the longest fall is 1.5 / 5 s
        EXPECT_FALSE(c->GetGameObject().ActiveSelf());  // back in the pool
        EXPECT_EQ(c->GetTransform().Parent(), &pool->GetTransform());
        EXPECT_EQ(c->GetTransform().LocalScale(), Engine::Vec3(1.0f));
    }
    EXPECT_EQ(notifications, count);
}

TEST_F(CoinBurstTest, ZeroValueCoinsOnlyRaiseTheMoneyNotifications) {
    spawner->SpawnCoins(Engine::Vec3(0, 0, 10), 5, 0, true, true, false);
    Frames(60);
    EXPECT_EQ(score->GameScore(), 100);
    EXPECT_EQ(notifications, 5);
    EXPECT_TRUE(FlyingCoins().empty());
}

TEST_F(CoinBurstTest, WithoutGravityTheFlightStartsTheNextFrame) {
    spawner->SpawnCoins(Engine::Vec3(0), 3, 2, false, false, false);
    std::vector<Coin*> coins = FlyingCoins();
    ASSERT_EQ(coins.size(), 3u);
    for (Coin* c : coins) {
        EXPECT_EQ(c->Delay(), 0.0f);
        EXPECT_EQ(c->Velocity(), Engine::Vec2(0.0f));
        EXPECT_EQ(c->LocalPosition(), Engine::Vec3(0.0f));  // the screen centre
    }
    Frames(1);
    for (Coin* c : coins) {
        EXPECT_TRUE(c->StartPosSet());
        EXPECT_FLOAT_EQ(c->AnimTimer(), 2.0f * Dt);
    }
    const int arrival = ExpectedArrivalFrame(0.0f);
    Frames(arrival - 2);
    EXPECT_EQ(score->GameScore(), 100);
    for (Coin* c : coins) EXPECT_LT(c->GetTransform().LocalScale().x, 1.0f);  // shrinking over the last 15%
    Frames(1);
    EXPECT_EQ(score->GameScore(), 106);
}

TEST_F(CoinBurstTest, RandomOffsetMovesTheWholeBurstTogether) {
    spawner->SpawnCoins(Engine::Vec3(0), 4, 0, false, false, true);
    std::vector<Coin*> coins = FlyingCoins();
    ASSERT_EQ(coins.size(), 4u);
    for (Coin* c : coins) EXPECT_EQ(c->LocalPosition(), coins[0]->LocalPosition());
    EXPECT_NE(coins[0]->LocalPosition(), Engine::Vec3(0.0f));
}

TEST_F(CoinBurstTest, ReusedCoinFliesFromWhereItFell) {
    spawner->SpawnCoins(Engine::Vec3(3, 0, 8), 4, 0, true, true, false);  // the whole pool
    std::map<Coin*, Engine::Vec3> firstStarts;
    for (Coin* c : FlyingCoins()) firstStarts[c] = Engine::Vec3(0.0f);
    Frames(60);
    for (auto& [c, start] : firstStarts) {
        ASSERT_FALSE(c->GetGameObject().ActiveSelf());
        start = c->FlightStart();
    }

    spawner->SpawnCoins(Engine::Vec3(-3, 0, 8), 1, 0, true, true, false);
    Coin* coin = FlyingCoins().at(0);
    ASSERT_TRUE(firstStarts.count(coin));  // a pooled coin used before
    const Engine::Vec3 firstStart = firstStarts[coin];
    EXPECT_FALSE(coin->StartPosSet());
    Engine::Vec3 lastFallen = coin->LocalPosition();
    while (!coin->StartPosSet()) {
        lastFallen = coin->LocalPosition();
        Frames(1);
    }
    // The flight starts from the point the coin had fallen to this time (the fall frame before
    // the flight moved it no further), not from the first burst's.
    EXPECT_EQ(coin->FlightStart(), lastFallen);
    EXPECT_NE(coin->FlightStart(), firstStart);
}

TEST_F(CoinBurstTest, WithoutAPoolOrCameraTheBurstDegradesQuietly) {
    CoinSpawner::CameraLookup = [] { return static_cast<Engine::Camera*>(nullptr); };
    EXPECT_EQ(spawner->StartPointFor(Engine::Vec3(5, 5, 5), true, false), Engine::Vec3(0.0f));
    CoinSpawner::CameraLookup = [] { return Engine::Camera::Main(); };
    world->Destroy(&pool->GetGameObject());
    Frames(1);
    EXPECT_NO_THROW(spawner->SpawnCoins(Engine::Vec3(0), 3, -1, true, true, false));
    EXPECT_TRUE(FlyingCoins().empty());
    CoinSpawnerData empty;
    EXPECT_THROW(empty.GetCoinProfile(), std::logic_error);
    CoinSpawnerData data = CoinSpawnerData::Default();
    data.currentCoinType = CoinType::Custom;  // no such profile: the first one
    EXPECT_EQ(data.GetCoinProfile().coinType, CoinType::StarCoin);
    data.currentCoinType = CoinType::BlueDiamond;
    EXPECT_EQ(data.GetCoinProfile().coinType, CoinType::BlueDiamond);
}

// A coin picture costs nothing until something shows or reads it; painted, it is the coin of its
// type, and painted again after its pixels were let go it comes out byte for byte the same.
TEST(CoinPictureTest, PaintedOnFirstNeedAndAgainAlike) {
    struct Case {
        CoinType type;
        int strongest;  // the channel the middle shows most of: gold, blue, green
    };
    const Case cases[] = {{CoinType::StarCoin, 0}, {CoinType::BlueDiamond, 2}, {CoinType::Dollar, 1}};
    std::map<CoinType, std::vector<uint8_t>> painted;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Engine::ImagePtr picture = CoinSpawnerData::DrawCoinPicture(c.type, 32);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 32);
        EXPECT_EQ(picture->height, 32);
        EXPECT_FALSE(picture->HasPixels());
        EXPECT_FALSE(picture->Painted());

        picture->Paint();
        ASSERT_TRUE(picture->HasPixels());
        const uint64_t version = picture->version;
        EXPECT_GT(version, 0u);
        EXPECT_EQ(picture->At(0, 0)[3], 0);      // a corner lies outside every design
        EXPECT_EQ(picture->At(16, 16)[3], 255);  // the middle is solid
        const uint8_t* middle = picture->At(16, 16);
        for (int ch = 0; ch < 3; ++ch) {
            if (ch != c.strongest) {
                EXPECT_GT(middle[c.strongest], middle[ch]) << "channel " << ch;
            }
        }
        painted[c.type] = picture->pixels;

        // Once uploaded its pixels may go; the next reader gets them painted again, unchanged.
        ASSERT_TRUE(picture->ReleasePixels());
        EXPECT_FALSE(picture->HasPixels());
        picture->Paint();
        EXPECT_EQ(picture->pixels, painted[c.type]);
        EXPECT_EQ(picture->version, version);
    }
    EXPECT_NE(painted[CoinType::StarCoin], painted[CoinType::BlueDiamond]);
    EXPECT_NE(painted[CoinType::BlueDiamond], painted[CoinType::Dollar]);
}

}  // namespace
}  // namespace Game
