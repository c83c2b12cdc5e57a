#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "game/core/IInitializable.h"
#include "game/core/TypeExtensions.h"

namespace VantorCore {

// Raised by Singleton::Get for a type it can neither find in a scene nor make itself.
class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The service registry: one instance per type, obtained by type.
//  - Scene components (managers placed in a scene) are found by the engine's scene search and
//    cached as weak handles, so a destroyed manager reads as a miss and is searched for again.
//    Get returns a plain pointer: use it now, or keep an Engine::Ref, never the pointer.
//  - Plain objects are created on first use and shared (Get returns a std::shared_ptr).
//  - For an interface, GetImplementationsOf creates one instance of every class registered for it,
//    in registration order (C++ cannot list a module's classes, so the table is filled explicitly).
//
// Every instance is EnsureInitialize'd once, before it is cached. Initialize may call back into the
// registry, even for the type being initialised (it then gets the instance under initialisation,
// not a second Initialize). To make that safe the three map locks are plain mutexes that are never
// held while calling out: not during the scene search, a constructor or an Initialize. So no lock is
// taken twice and no two are held at once; a deadlock cannot arise from re-entry.
class Singleton {
public:
    template <class T>
    using Factory = std::function<std::shared_ptr<T>()>;

    template <class T>
    static auto Get() {
        if constexpr (TypeExtensions::IsSceneBehaviour<T>) {
            return GetSceneObject<T>();
        } else if constexpr (TypeExtensions::IsPlainObject<T>) {
            return GetPlainObject<T>();
        } else {
            throw NotSupportedError(TypeExtensions::TypeName<T>() +
                                    " cannot be created in Singleton module.");
            return static_cast<T*>(nullptr);
        }
    }

    // The cached component, or the first active one in the loaded scenes; null (and nothing cached,
    // so the next call searches again) when there is none.
    template <class T>
    static T* GetSceneObject() {
        static_assert(TypeExtensions::IsSceneBehaviour<T>, "scene objects are components");
        Engine::Component* found = SceneObject(
            std::type_index(typeid(T)),
            []() -> Engine::Component* {
                Engine::World* world = Engine::World::TryCurrent();
                return world ? world->Find<T>() : nullptr;
            },
            [](Engine::Component& c) { EnsureInitialize(static_cast<T&>(c)); });
        return static_cast<T*>(found);
    }

    // The same for an interface that a scene component implements: the first active component that
    // is an I, cached as the component itself (so a destroyed one reads as a miss).
    template <class I>
    static I* GetSceneService() {
        Engine::Component* found = SceneObject(
            std::type_index(typeid(I)),
            []() -> Engine::Component* {
                Engine::World* world = Engine::World::TryCurrent();
                return world ? dynamic_cast<Engine::Component*>(world->Find<I>()) : nullptr;
            },
            [](Engine::Component& c) { EnsureInitialize(c); });
        return found ? found->As<I>() : nullptr;
    }

    template <class T>
    static std::shared_ptr<T> GetPlainObject() {
        static_assert(TypeExtensions::IsPlainObject<T>, "plain objects need a parameterless constructor");
        std::shared_ptr<void> made = PlainObject(
            std::type_index(typeid(T)), []() -> std::shared_ptr<void> { return std::make_shared<T>(); },
            [](void* p) { EnsureInitialize(*static_cast<T*>(p)); });
        return std::static_pointer_cast<T>(made);
    }

    // One instance of every class registered for the interface T, in registration order; the same
    // instances on every call until RemoveAll.
    template <class T>
    static std::vector<std::shared_ptr<T>> GetImplementationsOf() {
        using List = std::vector<std::shared_ptr<T>>;
        std::shared_ptr<void> made = Implementations(
            std::type_index(typeid(T)),
            [](const std::shared_ptr<void>& factoriesErased, const std::shared_ptr<void>& listErased) {
                auto& factories = *static_cast<std::vector<Factory<T>>*>(factoriesErased.get());
                auto& list = *static_cast<List*>(listErased.get());
                for (const auto& factory : factories) {
                    std::shared_ptr<T> instance = factory();
                    if (!instance) continue;
                    EnsureInitialize(*instance);
                    list.push_back(std::move(instance));
                }
            },
            [] { return std::static_pointer_cast<void>(std::make_shared<List>()); },
            TypeExtensions::TypeName<T>());
        return *static_cast<List*>(made.get());
    }

    // The implementation table of T, in the order GetImplementationsOf creates them. Replaces an
    // earlier table; instances already created stay cached until RemoveAll.
    template <class T>
    static void RegisterImplementations(std::vector<Factory<T>> factories,
                                        std::vector<std::type_index> types = {}) {
        RegisterFactories(
            std::type_index(typeid(T)),
            std::static_pointer_cast<void>(std::make_shared<std::vector<Factory<T>>>(std::move(factories))),
            std::move(types));
    }
    template <class T, class... Impl>
    static void RegisterImplementations() {
        static_assert((TypeExtensions::CheckIfImplements<Impl, T> && ...),
                      "each class must implement the interface");
        RegisterImplementations<T>(
            {Factory<T>([] { return std::static_pointer_cast<T>(std::make_shared<Impl>()); })...},
            {std::type_index(typeid(Impl))...});
    }
    // The registered classes of T, in order (types only, no instances).
    template <class T>
    static std::vector<std::type_index> RegisteredTypesOf() {
        return RegisteredTypes(std::type_index(typeid(T)));
    }

    // Drops the cached scene component of T, so the next Get searches the scene again.
    template <class T>
    static void Remove() {
        RemoveSceneObject(std::type_index(typeid(T)));
    }
    static void Remove(std::type_index type) { RemoveSceneObject(type); }

    // Empties the three caches (the implementation tables stay).
    static void RemoveAll();

    // What is cached now; for diagnostics and tests.
    static std::size_t SceneObjectCount();
    static std::size_t PlainObjectCount();
    static std::size_t ImplementationListCount();

private:
    static Engine::Component* SceneObject(std::type_index type,
                                          const std::function<Engine::Component*()>& search,
                                          const std::function<void(Engine::Component&)>& initialize);
    static std::shared_ptr<void> PlainObject(std::type_index type,
                                             const std::function<std::shared_ptr<void>()>& make,
                                             const std::function<void(void*)>& initialize);
    static std::shared_ptr<void> Implementations(
        std::type_index type,
        const std::function<void(const std::shared_ptr<void>&, const std::shared_ptr<void>&)>& build,
        const std::function<std::shared_ptr<void>()>& makeEmptyList, const std::string& typeName);
    static void RegisterFactories(std::type_index type, std::shared_ptr<void> factories,
                                  std::vector<std::type_index> types);
    static std::vector<std::type_index> RegisteredTypes(std::type_index type);
    static void RemoveSceneObject(std::type_index type);
};

}  // namespace VantorCore
