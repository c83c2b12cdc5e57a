// Things that rest on or inside each other keep their contacts from one step to the next; these
// cases change one side in every way it can change and check that the pair follows at once.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsScene.h"

using namespace Engine;
using PhysicsTest::Listener;
using Lines = std::vector<std::string>;

namespace {

class RestingPairsTest : public PhysicsTest::PhysicsScene {};

bool SameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

// The contacts a collision callback hands over are those of the shapes as the step found them, to
// the bit, whether the pair was just found or has rested unchanged for a long time.
TEST_F(RestingPairsTest, RestingContactsAreTheOnesTheCurrentShapesGive) {
    GameObject* ground = Box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject* block = Box("Block", Vec3(0.3f, 0.6f, -0.2f), Vec3(1));
    Rigidbody* body = Body(block);
    auto* log = block->AddComponent<Listener>();
    // One step, checked against the contacts of the shapes as they stand when it begins.
    auto stepAndCheck = [&](const char* when) {
        SCOPED_TRACE(when);
        const detail::WorldShape g = ground->GetComponent<BoxCollider>()->BuildShape();
        const detail::WorldShape b = block->GetComponent<BoxCollider>()->BuildShape();
        log->collisions.clear();
        Steps(1);
        ASSERT_EQ(log->collisions.size(), 1u);
        const Collision& c = log->collisions.back();
        detail::Manifold expected;
        ASSERT_TRUE(detail::Collide(g, b, expected));
        ASSERT_EQ(c.ContactCount(), expected.count);
        for (int k = 0; k < expected.count; ++k) {
            // The ground has the lower id: the normal points from it to the block, the receiver.
            EXPECT_TRUE(
                SameBits(c.contacts[static_cast<size_t>(k)].point, expected.points[static_cast<size_t>(k)]));
            EXPECT_TRUE(SameBits(c.contacts[static_cast<size_t>(k)].normal, expected.normal));
        }
    };
    Steps(100);  // landed and asleep
    ASSERT_TRUE(body->IsSleeping());
    for (int i = 0; i < 3; ++i) stepAndCheck("asleep on the ground");

    // The ground grows under the sleeper without moving: deeper contacts, and the block wakes.
    ground->GetComponent<BoxCollider>()->SetSize(Vec3(20, 1.2f, 20));
    stepAndCheck("after the ground grew");
    EXPECT_FALSE(body->IsSleeping());
    stepAndCheck("pushed up");
    // The ground tilts a little: the contacts follow.
    ground->GetTransform().SetEulerAngles(Vec3(0, 0, 2));
    stepAndCheck("after the ground tilted");
}

// A kinematic trigger that stands still inside a static box hears of its own shape changes at once.
TEST_F(RestingPairsTest, StillMoverThatChangesShapeLeavesAndEntersAtOnce) {
    GameObject* box = Box("Box", Vec3(0, 0.5f, 0), Vec3(1));
    auto* boxLog = box->AddComponent<Listener>();
    GameObject* probe = Sphere("Probe", Vec3(0.9f, 0.5f, 0), 0.5f, true);
    Body(probe, true, false);
    auto* sphere = probe->GetComponent<SphereCollider>();
    Steps(3);
    ASSERT_EQ(boxLog->Changes(), (Lines{"TriggerEnter:Probe"}));

    sphere->SetRadius(0.3f);  // now 0.1 m clear of the box
    Steps(1);
    EXPECT_EQ(boxLog->Changes(), (Lines{"TriggerEnter:Probe", "TriggerExit:Probe"}));
    sphere->SetCenter(Vec3(-0.3f, 0, 0));  // back inside, still without moving the object
    Steps(1);
    EXPECT_EQ(boxLog->Changes(), (Lines{"TriggerEnter:Probe", "TriggerExit:Probe", "TriggerEnter:Probe"}));
    // Moved through a parent it never had before.
    GameObject* holder = Object("Holder", Vec3(0));
    probe->GetTransform().SetParent(&holder->GetTransform());
    holder->GetTransform().SetPosition(Vec3(0, 0, 5));
    Steps(1);
    EXPECT_EQ(boxLog->Count("TriggerExit:Probe"), 2);
}

// A still mover keeps the static colliders it found around it; whatever is filed near it, moved or
// taken away must be seen anyway.
TEST_F(RestingPairsTest, StillMoverSeesStaticCollidersArriveMoveAndGo) {
    GameObject* ball = Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f, true);
    Body(ball, true, false);
    auto* ballLog = ball->AddComponent<Listener>();
    GameObject* far = Box("Far", Vec3(30, 0.5f, 0), Vec3(1));  // filed a few cells away
    Steps(3);
    EXPECT_TRUE(ballLog->log.empty());

    GameObject* gate = Box("Gate", Vec3(0.5f, 0.5f, 0), Vec3(1));  // a new static right at it
    Steps(1);
    EXPECT_EQ(ballLog->Changes(), (Lines{"TriggerEnter:Gate"}));
    // Slid within its cell until clear: its bounds change, its cells do not.
    gate->GetTransform().SetPosition(Vec3(1.2f, 0.5f, 0));
    Steps(1);
    EXPECT_EQ(ballLog->Changes(), (Lines{"TriggerEnter:Gate", "TriggerExit:Gate"}));
    // The far one comes over across several cells.
    far->GetTransform().SetPosition(Vec3(-0.6f, 0.5f, 0.3f));
    Steps(1);
    EXPECT_EQ(ballLog->Changes(), (Lines{"TriggerEnter:Gate", "TriggerExit:Gate", "TriggerEnter:Far"}));
    // And goes for good, freed while the ball is still beside where it was.
    world.DestroyImmediate(far);
    Steps(2);
    EXPECT_EQ(ballLog->Changes(),
              (Lines{"TriggerEnter:Gate", "TriggerExit:Gate", "TriggerEnter:Far", "TriggerExit:Far"}));
    // A static that becomes part of a body leaves the grid: the ball meets it as a mover now.
    gate->GetTransform().SetPosition(Vec3(0.5f, 0.5f, 0));
    Steps(1);
    Body(gate, true, false);
    Steps(2);
    EXPECT_EQ(ballLog->Count("TriggerEnter:Gate"), 2);
    EXPECT_EQ(ballLog->Count("TriggerExit:Gate"), 1);
    EXPECT_EQ(PhysicsWorld().TriggerPairCount(), 1u);
}

// Static colliders are looked at again only when their Transform reports a move: through a parent,
// after someone else has already read the new placement, after many moves between two steps, and
// when the moved object is gone before the step.
TEST_F(RestingPairsTest, StaticColliderIsSeenWhereverItsParentsTakeIt) {
    GameObject* ball = Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f, true);
    Body(ball, true, false);
    auto* ballLog = ball->AddComponent<Listener>();
    GameObject* holder = Object("Holder", Vec3(10, 0, 0));
    GameObject* arm = Object("Arm", Vec3(10, 0, 0), &holder->GetTransform());
    GameObject* gate = Object("Gate", Vec3(10, 0.5f, 0), &arm->GetTransform());
    gate->AddComponent<BoxCollider>(Vec3(1));
    Transform& holderT = holder->GetTransform();
    Steps(1);
    EXPECT_TRUE(ballLog->log.empty());

    holderT.SetPosition(Vec3(0.5f, 0, 0));  // the grandparent brings it to the ball
    Steps(1);
    EXPECT_EQ(ballLog->Changes(), (Lines{"TriggerEnter:Gate"}));

    holderT.SetPosition(Vec3(10, 0, 0));
    (void)gate->GetTransform().Position();  // a renderer, say, works the new placement out first
    Steps(1);
    EXPECT_EQ(ballLog->Changes(), (Lines{"TriggerEnter:Gate", "TriggerExit:Gate"}));

    // Many moves, each looked at, with no step in between (a paused game).
    for (int i = 0; i < 500; ++i) {
        holderT.SetPosition(Vec3(20.0f + static_cast<float>(i % 7), 0, 0));
        (void)gate->GetTransform().LocalToWorldMatrix();
    }
    holderT.SetPosition(Vec3(-0.5f, 0, 0));
    Steps(1);
    EXPECT_EQ(ballLog->Changes(), (Lines{"TriggerEnter:Gate", "TriggerExit:Gate", "TriggerEnter:Gate"}));

    // Moved and then freed before the step: the ball hears the exit, nothing else is left of it.
    holderT.SetPosition(Vec3(-0.6f, 0, 0));
    world.DestroyImmediate(holder);
    Steps(1);
    EXPECT_EQ(ballLog->Count("TriggerExit:Gate"), 2);
    EXPECT_EQ(PhysicsWorld().TriggerPairCount(), 0u);
}

// Moving colliders meet each other wherever they are spread out: along a road (Z), across it (X)
// or stacked up (Y).
TEST_F(RestingPairsTest, MoversFindEachOtherHoweverTheyAreSpreadOut) {
    struct Case {
        const char* name;
        Vec3 step;    // between neighbours, which overlap
        Vec3 spread;  // the far ends of the row
    };
    const Case cases[] = {
        {"along Z", Vec3(0, 0, 0.8f), Vec3(0, 0, 40)},
        {"along X", Vec3(0.8f, 0, 0), Vec3(40, 0, 0)},
        {"along Y", Vec3(0, 0.8f, 0), Vec3(0, 40, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        std::vector<GameObject*> made;
        auto add = [&](const Vec3& at) {
            GameObject* go = fresh.CreateObject("Mover");
            go->GetTransform().SetPosition(at);
            go->AddComponent<SphereCollider>(0.5f)->SetIsTrigger(true);
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            made.push_back(go);
        };
        // Four overlapping in a row (three pairs), and two lone ones far off on the same axis.
        for (int i = 0; i < 4; ++i) add(c.step * static_cast<float>(i));
        add(c.spread);
        add(-c.spread);
        fresh.RunFrames(2, Step);
        EXPECT_EQ(fresh.System<Engine::PhysicsWorld>().TriggerPairCount(), 3u);
    }
}

// Movers that slide a little every step keep what they found around them while their cells stay the
// same, and keep last step's order along the road while nobody overtakes: neither may hide a
// static collider that arrives in or leaves their cells, nor a mover that passes another. Each step
// the pairs are checked against every pair of spheres that overlaps.
TEST_F(RestingPairsTest, SlidingMoversMeetExactlyWhatTheyOverlapStepByStep) {
    struct Mover {
        GameObject* go;
        float radius;
        Vec3 velocity;  // metres per step
    };
    std::vector<Mover> movers;
    for (int i = 0; i < 6; ++i) {
        const float radius = 0.3f + 0.1f * static_cast<float>(i % 3);
        GameObject* go =
            Sphere("Mover" + std::to_string(i),
                   Vec3(0.4f * static_cast<float>(i), 0.5f, 1.3f * static_cast<float>(i)), radius, true);
        Body(go, true, false);
        // Different speeds along the road, so they overtake one another.
        movers.push_back(
            {go, radius,
             Vec3(0.013f * static_cast<float>(i % 2), 0.0f, 0.11f - 0.017f * static_cast<float>(i))});
    }
    struct Still {
        GameObject* go;
        float radius;
    };
    std::vector<Still> stills;
    // Some stand along the road from the start, cells ahead of the movers.
    for (int k = 0; k < 10; ++k) {
        const float x = 0.5f + 0.6f * static_cast<float>(k % 3);
        stills.push_back({Sphere("Post" + std::to_string(k),
                                 Vec3(x, 0.5f, 3.0f + 2.5f * static_cast<float>(k)), 0.4f, true),
                          0.4f});
    }
    auto expected = [&] {
        size_t pairs = 0;
        for (size_t i = 0; i < movers.size(); ++i) {
            const Vec3 a = movers[i].go->GetTransform().Position();
            for (size_t j = i + 1; j < movers.size(); ++j)
                if (glm::length(a - movers[j].go->GetTransform().Position()) <
                    movers[i].radius + movers[j].radius)
                    ++pairs;
            for (const Still& s : stills)
                if (glm::length(a - s.go->GetTransform().Position()) < movers[i].radius + s.radius) ++pairs;
        }
        return pairs;
    };
    for (int step = 0; step < 240; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Static triggers come and go along the way, some right where the movers are.
        if (step % 20 == 5) {
            const float z = 0.8f * static_cast<float>(step / 10);
            stills.push_back({Sphere("Still" + std::to_string(step), Vec3(0.5f, 0.5f, z), 0.4f, true), 0.4f});
        }
        if (step % 30 == 29 && stills.size() > 10) {
            world.DestroyImmediate(stills[10].go);
            stills.erase(stills.begin() + 10);
        }
        for (Mover& m : movers) {
            Transform& t = m.go->GetTransform();
            t.SetPosition(t.Position() + m.velocity);
        }
        Steps(1);
        ASSERT_EQ(PhysicsWorld().TriggerPairCount(), expected());
    }
}

}  // namespace

namespace {

// A row of blocks standing on the ground, each one pair. One step at a time the first, a middle and
// the last pair ends or begins, or a block changes shape in place (still touching, or now apart):
// after every step each block has heard exactly what its own pair did, with the contacts the
// current shapes give, and no other block has heard anything but its stay.
TEST_F(RestingPairsTest, PairsEndingBeginningOrChangingAnywhereInTheRowLeaveTheOthersAlone) {
    PhysicsWorld().SetContactPairsMode(ContactPairsMode::EnableKinematicStaticPairs);
    GameObject* ground = Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 4));
    std::vector<GameObject*> blocks;
    std::vector<Listener*> logs;
    for (int i = 0; i < 5; ++i) {
        GameObject* b = Box("Block" + std::to_string(i), Vec3(-8.0f + 4.0f * static_cast<float>(i), 0.49f, 0), Vec3(1));
        Body(b, true);
        blocks.push_back(b);
        logs.push_back(b->AddComponent<Listener>());
    }
    auto lift = [&](int i, float dy) {
        Transform& t = blocks[static_cast<size_t>(i)]->GetTransform();
        t.SetPosition(t.Position() + Vec3(0, dy, 0));
    };
    auto size = [&](int i, float s) { blocks[static_cast<size_t>(i)]->GetComponent<BoxCollider>()->SetSize(Vec3(s)); };
    struct Change {
        const char* name;
        std::function<void()> apply;
        std::vector<std::pair<size_t, const char*>> heard;  // by the blocks whose pairs change
    };
    const Change changes[] = {
        {"first lifted off", [&] { lift(0, 3.0f); }, {{0, "CollisionExit:Ground"}}},
        {"first put back", [&] { lift(0, -3.0f); }, {{0, "CollisionEnter:Ground"}}},
        {"middle lifted off", [&] { lift(2, 3.0f); }, {{2, "CollisionExit:Ground"}}},
        {"middle put back", [&] { lift(2, -3.0f); }, {{2, "CollisionEnter:Ground"}}},
        {"last lifted off", [&] { lift(4, 3.0f); }, {{4, "CollisionExit:Ground"}}},
        {"last put back", [&] { lift(4, -3.0f); }, {{4, "CollisionEnter:Ground"}}},
        {"middle grows into the ground", [&] { size(2, 1.2f); }, {{2, "CollisionStay:Ground"}}},
        {"middle shrinks clear of it", [&] { size(2, 0.9f); }, {{2, "CollisionExit:Ground"}}},
        {"middle grows back", [&] { size(2, 1.0f); }, {{2, "CollisionEnter:Ground"}}},
        {"first grows as the last lifts off",
         [&] {
             size(0, 1.1f);
             lift(4, 3.0f);
         },
         {{0, "CollisionStay:Ground"}, {4, "CollisionExit:Ground"}}},
    };
    Steps(2);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        for (Listener* l : logs) {
            l->log.clear();
            l->collisions.clear();
        }
        change.apply();
        Steps(1);
        const detail::WorldShape g = ground->GetComponent<BoxCollider>()->BuildShape();
        for (size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(blocks[i]->Name());
            const detail::WorldShape b = blocks[i]->GetComponent<BoxCollider>()->BuildShape();
            detail::Manifold expected;
            const bool touching = detail::Collide(g, b, expected);
            const Lines& heard = logs[i]->log;
            Lines owed = touching ? Lines{"CollisionStay:Ground"} : Lines{};
            for (const auto& [block, what] : change.heard)
                if (block == i) owed = Lines{what};
            EXPECT_EQ(heard, owed);
            if (!touching || logs[i]->collisions.empty() || heard.back() == "CollisionExit:Ground") continue;
            const Collision& c = logs[i]->collisions.back();
            ASSERT_EQ(c.ContactCount(), expected.count);
            for (int k = 0; k < expected.count; ++k)
                EXPECT_TRUE(SameBits(c.contacts[static_cast<size_t>(k)].point, expected.points[static_cast<size_t>(k)]));
        }
    }
}

}  // namespace
