#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

class Scene;
class World;

enum class LoadSceneMode { Single, Additive };

// Scenes are registered once, in build order, with the code that fills them. A single load
// replaces every loaded scene (persistent objects stay); an additive one adds beside them.
// A load asked for during a frame happens at the end of that frame, after its destroys.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(World& world);
    ~SceneManager();

    int Register(std::string name, Builder builder);  // returns the build index
    bool HasScene(std::string_view name) const;
    int BuildIndexOf(std::string_view name) const;  // -1 if unknown
    int SceneCountInBuildSettings() const { return static_cast<int>(defs.size()); }

    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    bool UnloadScene(std::string_view name);

    Scene& ActiveScene();
    bool SetActiveScene(std::string_view name);
    Scene* GetSceneByName(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return loaded; }
    bool HasPendingLoad() const { return !pending.empty(); }

    Event<Scene&, LoadSceneMode> SceneLoaded;
    Event<const std::string&> SceneUnloaded;

private:
    friend class World;
    struct Def {
        std::string name;
        Builder builder;
    };
    struct Request {
        int index;
        LoadSceneMode mode;
    };
    void Perform(const Request& r);
    void ProcessPending();
    void UnloadAll();
    void Unload(size_t loadedIndex);

    World& world;
    std::vector<Def> defs;
    std::vector<std::unique_ptr<Scene>> loaded;
    Scene* active = nullptr;
    std::vector<Request> pending;
};

}  // namespace Engine
