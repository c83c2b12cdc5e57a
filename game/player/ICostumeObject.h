#pragma once

namespace Engine {
class Transform;
}

namespace Game {

// A worn costume as the ball's costume holder needs it: its trail can be moved under another parent.
class ICostumeObject {
public:
    virtual ~ICostumeObject() = default;
    virtual void ChangeTrailParent(Engine::Transform* parent) = 0;
};

}  // namespace Game
