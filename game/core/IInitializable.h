#pragma once

#include <type_traits>

namespace VantorCore {

// One-call initialisation. The registry runs it on every instance the first time it hands it out;
// each implementer guards its Initialize with its own flag, so a second call does nothing.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

namespace InitializableInterfaceExtensions {

template <class T>
void EnsureInitialize(T& instance) {
    if constexpr (std::is_base_of_v<IInitializable, T>) {
        static_cast<IInitializable&>(instance).Initialize();
    } else if constexpr (std::is_polymorphic_v<T>) {
        // The static type may not say it; the object may still be initializable.
        if (auto* initializable = dynamic_cast<IInitializable*>(&instance)) initializable->Initialize();
    }
}

}  // namespace InitializableInterfaceExtensions

using InitializableInterfaceExtensions::EnsureInitialize;

}  // namespace VantorCore
