#pragma once

namespace Game {

// Something a PoolManager hands out and takes back. Pool runs when it is taken out, Drop when it
// is given back (putting the object away, deactivating it, is Drop's work).
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void Pool() = 0;
    virtual void Drop() = 0;
};

}  // namespace Game
