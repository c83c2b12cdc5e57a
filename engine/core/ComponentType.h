#pragma once

#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Component;

namespace detail {

// One concrete component type, as the searches by type see it. Whether a component of this type is
// also a T never changes, so it is asked once per pair of types and remembered, instead of walking
// the type's bases on every GetComponent. Like the rest of the object model it is used from the
// thread that runs the World only.
class ComponentType {
public:
    template <class T>
    bool Is(Component* c) {
        const void* asked = &Tag<T>;
        for (size_t i = 0; i < answers.size(); ++i) {
            if (answers[i].first != asked) continue;
            const bool answer = answers[i].second;
            if (i > 0) std::swap(answers[i], answers[i - 1]);  // what is asked often comes first
            return answer;
        }
        const bool answer = dynamic_cast<T*>(c) != nullptr;
        answers.emplace_back(asked, answer);
        return answer;
    }

    template <class T>
    static ComponentType& Of() {
        static ComponentType type;
        return type;
    }

private:
    template <class T>
    static constexpr char Tag = 0;  // its address names T

    std::vector<std::pair<const void*, bool>> answers;
};

// `c` as a T, or null: what dynamic_cast<T*> says, mostly without asking it.
template <class T>
T* ComponentAs(Component* c, ComponentType* type) {
    if (!type) return dynamic_cast<T*>(c);
    constexpr bool downcast = requires(Component * p) {
        static_cast<T*>(p);
    };
    if constexpr (downcast && std::is_final_v<T>) {
        return type == &ComponentType::Of<T>() ? static_cast<T*>(c) : nullptr;
    } else {
        if (!type->Is<T>(c)) return nullptr;
        if constexpr (downcast)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);  // another base beside Component: an interface
    }
}

}  // namespace detail

}  // namespace Engine
