#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// The same rules hold for a few handlers and for many (which take different storage for the
// snapshot), and for an invocation from inside one of the handlers.
TEST(EventTest, InvocationRunsOverASnapshot) {
    for (const int extra : {0, 1, 6}) {
        SCOPED_TRACE("extra handlers: " + std::to_string(extra));
        Event<> ev;
        std::vector<std::string> seen;
        Connection second;
        Connection late;
        int depth = 0;
        ev.Connect([&] {
            seen.push_back("first");
            second.Disconnect();  // not called afterwards in this invocation
            if (!late.Connected()) late = ev.Connect([&] { seen.push_back("late"); });
        });
        second = ev.Connect([&] { seen.push_back("second"); });
        for (int i = 0; i < extra; ++i) ev.Connect([&, i] { seen.push_back("extra " + std::to_string(i)); });
        ev.Connect([&] {
            if (depth++ == 0) {
                seen.push_back("nested");
                ev.Invoke();
            }
        });
        std::vector<std::string> extras;
        for (int i = 0; i < extra; ++i) extras.push_back("extra " + std::to_string(i));
        const auto join = [&](std::vector<std::string> a, const std::vector<std::string>& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        ev.Invoke();
        // Outer: first, extras, then the nester, whose inner run sees the late handler.
        std::vector<std::string> expected = join(join({"first"}, extras), {"nested"});
        expected = join(join(join(expected, {"first"}), extras), {"late"});
        EXPECT_EQ(seen, expected) << "a handler connected during a run waits; one disconnected is skipped";
        seen.clear();
        depth = 1;
        ev.Invoke();
        EXPECT_EQ(seen, join(join({"first"}, extras), {"late"}));
    }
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

// A wall-like subscriber: it links to another object's event for its whole life, not one enable
// period, and writes into itself when called.
class LongLivedSubscriber : public Component {
public:
    void Watch(Event<int>& source) {
        link = source.Connect([this](int v) { received.push_back(v); });
    }
    std::vector<int> received;
    ScopedConnection link;
};

TEST(EventTest, ScopedConnectionEndsWithItsHolder) {
    World world;
    Event<int> ev;
    GameObject* manager = world.CreateObject("Manager");
    GameObject* wall = world.CreateObject("Wall", &manager->GetTransform());
    auto* sub = wall->AddComponent<LongLivedSubscriber>();
    sub->Watch(ev);
    ev.Invoke(1);
    EXPECT_EQ(sub->received, std::vector<int>{1});
    // The subscriber dies first; the event fires afterwards and must not reach freed memory (ASan
    // reports a use after free here if the handler survives).
    world.DestroyImmediate(wall);
    EXPECT_EQ(ev.HandlerCount(), 0u);
    ev.Invoke(2);

    // Moving hands the link over; assigning a new token cuts the old one; Release keeps it alive.
    int a = 0, b = 0;
    ScopedConnection first = ev.Connect([&a](int v) { a += v; });
    ScopedConnection moved = std::move(first);
    EXPECT_FALSE(first.Connected());
    EXPECT_TRUE(moved.Connected());
    ev.Invoke(3);
    moved = ev.Connect([&b](int v) { b += v; });
    ev.Invoke(4);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
    Connection kept;
    {
        ScopedConnection inner = ev.Connect([&a](int v) { a += v; });
        kept = inner.Release();
    }
    ev.Invoke(5);
    EXPECT_EQ(a, 8);
    kept.Disconnect();
    {
        ScopedConnection gone = ev.Connect([&b](int v) { b += 100 * v; });
    }
    ev.Invoke(1);
    EXPECT_EQ(b, 4 + 5 + 1);  // the replacing handler saw 4, 5 and 1; the short-lived one nothing
    EXPECT_EQ(ev.HandlerCount(), 1u);
    // The event may go first too: the scoped link's end is then a no-op.
    {
        ScopedConnection outlives;
        {
            Event<int> shortLived;
            outlives = shortLived.Connect([](int) {});
        }
        EXPECT_FALSE(outlives.Connected());
    }
}

}  // namespace
