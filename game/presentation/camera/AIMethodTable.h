#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace VantorCore {

// The methods a controlled component lets its states call, by name. C++ cannot find a method by
// its name, so the component registers each one (what an attribute tag would mark elsewhere); the
// first registration of a name is kept.
class AIMethodTable {
public:
    using Method = std::function<void()>;

    // False (and nothing changes) when the name is empty, already registered or the method empty.
    bool RegisterMethod(std::string name, Method method);
    // Null when there is no method of that name.
    const Method* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // In registration order.
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string name;
        Method method;
    };
    std::vector<Entry> entries;
};

// A component whose methods a visual state machine calls: it says which class it is (the name the
// machine's classRef gives) and hands out its method table.
class IAIControllable {
public:
    virtual ~IAIControllable() = default;
    virtual std::string_view AIClassName() const = 0;
    virtual const AIMethodTable& AIMethods() const = 0;
};

}  // namespace VantorCore
