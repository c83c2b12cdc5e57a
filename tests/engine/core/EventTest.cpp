#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

TEST(EventTest, HandlersRunInConnectionOrderAndDisconnectIdempotently) {
    Event<int> ev;
    std::vector<int> seen;
    Connection a = ev.Connect([&](int v) { seen.push_back(v); });
    Connection b = ev.Connect([&](int v) { seen.push_back(v * 10); });
    ev.Invoke(1);
    a.Disconnect();
    a.Disconnect();
    ev.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
    EXPECT_FALSE(a.Connected());
    EXPECT_TRUE(b.Connected());
    EXPECT_EQ(ev.HandlerCount(), 1u);
}

TEST(EventTest, InvocationRunsOverASnapshot) {
    Event<> ev;
    std::vector<std::string> seen;
    Connection second;
    Connection late;
    ev.Connect([&] {
        seen.push_back("first");
        second.Disconnect();  // not called afterwards in this invocation
        if (!late.Connected()) late = ev.Connect([&] { seen.push_back("late"); });
    });
    second = ev.Connect([&] { seen.push_back("second"); });
    ev.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"})) << "a handler connected during a run waits";
    seen.clear();
    ev.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "late"}));
}

TEST(EventTest, AHandlerMayDestroyTheEventsOwner) {
    auto owner = std::make_unique<Event<>>();
    int calls = 0;
    owner->Connect([&] {
        ++calls;
        owner.reset();
    });
    owner->Connect([&] { ++calls; });
    owner->Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(owner, nullptr);
}

TEST(EventTest, ConnectionOutlivingItsEventIsHarmless) {
    Connection c;
    {
        Event<> ev;
        c = ev.Connect([] {});
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect();
}

class Listener : public Component {
public:
    Event<int>* source = nullptr;
    int received = 0;

protected:
    void OnEnable() override {
        subscriptions += source->Connect([this](int v) { received += v; });
    }
};

TEST(EventTest, ComponentSubscriptionsEndWhenDisabled) {
    World world;
    Event<int> ev;
    GameObject* go = world.CreateObject("L");
    go->SetActive(false);
    auto* l = go->AddComponent<Listener>();
    l->source = &ev;
    go->SetActive(true);
    ev.Invoke(1);
    l->SetEnabled(false);
    ev.Invoke(10);
    EXPECT_EQ(ev.HandlerCount(), 0u);
    l->SetEnabled(true);
    ev.Invoke(100);
    EXPECT_EQ(l->received, 101);
    world.DestroyImmediate(go);
    EXPECT_EQ(ev.HandlerCount(), 0u);
}

}  // namespace
