/*
 * Gives physics tests a world of their own, short ways to fill it with colliders and bodies, and a
 * component that records the callbacks they cause. A test builds its objects, attaches a Listener
 * where it wants to hear events, then calls Steps to advance the world. The fixture owns that
 * world and GoogleTest makes a new fixture for each test, so objects do not carry over from one
 * test to the next.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace PhysicsTest {

// Writes every trigger and collision callback it hears as "<hook>:<other object's name>", and keeps
// the collisions, so a test can check counts, order and contacts.
class Listener : public Engine::Component {
public:
    std::vector<std::string> log;
    // Enter, stay and exit each add one, so these follow the collision lines of the log in order;
    // trigger lines have no entry here.
    std::vector<Engine::Collision> collisions;
    std::function<void(Listener&, Engine::Collider&)> onTriggerEnter;

    void OnTriggerEnter(Engine::Collider& other) override {
        log.push_back("TriggerEnter:" + other.Name());
        // The entry is logged first, so the hook already finds it in the log. An unset hook is
        // skipped.
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerStay(Engine::Collider& other) override { log.push_back("TriggerStay:" + other.Name()); }
    void OnTriggerExit(Engine::Collider& other) override { log.push_back("TriggerExit:" + other.Name()); }
    void OnCollisionEnter(const Engine::Collision& c) override {
        log.push_back("CollisionEnter:" + c.gameObject->Name());
        collisions.push_back(c);
    }
    void OnCollisionStay(const Engine::Collision& c) override {
        log.push_back("CollisionStay:" + c.gameObject->Name());
        collisions.push_back(c);
    }
    void OnCollisionExit(const Engine::Collision& c) override {
        log.push_back("CollisionExit:" + c.gameObject->Name());
        collisions.push_back(c);
    }

    int Count(const std::string& entry) const {
        int n = 0;
        // The whole entry must match: "TriggerEnter:Gate" does not count "TriggerEnter:Gate2".
        for (const auto& l : log) n += l == entry ? 1 : 0;
        return n;
    }
    // Entries with the stays left out: what began and ended, in order.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.find("Stay") == std::string::npos) out.push_back(l);
        return out;
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    static constexpr float Step = 0.02f;  // one frame of this length runs exactly one fixed step

    Engine::World world;

    Engine::PhysicsWorld& PhysicsWorld() { return world.System<Engine::PhysicsWorld>(); }

    Engine::GameObject* Object(const std::string& name, const Engine::Vec3& position,
                               Engine::Transform* parent = nullptr) {
        Engine::GameObject* go = world.CreateObject(name, parent);
        // Set once the parent is attached, and meant in world space: a child given (10, 0, 0)
        // under a parent at (10, 0, 0) stands at the parent's own spot.
        go->GetTransform().SetPosition(position);
        return go;
    }
    Engine::GameObject* Sphere(const std::string& name, const Engine::Vec3& position, float radius,
                               bool trigger = false) {
        Engine::GameObject* go = Object(name, position);
        go->AddComponent<Engine::SphereCollider>(radius)->SetIsTrigger(trigger);
        return go;
    }
    Engine::GameObject* Box(const std::string& name, const Engine::Vec3& position, const Engine::Vec3& size,
                            bool trigger = false) {
        Engine::GameObject* go = Object(name, position);
        go->AddComponent<Engine::BoxCollider>(size)->SetIsTrigger(trigger);
        return go;
    }
    // By default the body is dynamic and uses gravity. Both flags are set before the next step
    // runs, so a kinematic body does not start out falling.
    static Engine::Rigidbody* Body(Engine::GameObject* go, bool kinematic = false, bool gravity = true) {
        auto* rb = go->AddComponent<Engine::Rigidbody>();
        rb->SetIsKinematic(kinematic);
        rb->SetUseGravity(gravity);
        return rb;
    }
    void Steps(int n) {
        // Steps(100) covers 100 * 0.02 = 2 s of simulated time.
        for (int i = 0; i < n; ++i) world.Frame(Step);
    }
};

}  // namespace PhysicsTest
