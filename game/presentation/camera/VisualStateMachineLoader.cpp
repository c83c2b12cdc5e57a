/*
 * Turns JSON text into a state machine asset, collecting problems as it goes so that one load can
 * report many. FromFile reads the text and passes it to FromJson, where a Reader checks the fields
 * and gathers the messages. States and conditions are read before the default state and the
 * transitions, because those refer to them by name or position. Text that does not parse, or whose
 * root is not an object, ends the load at once; otherwise reading goes on past bad entries, and
 * the machine is released at the end if no message was gathered.
 */
#include "game/presentation/camera/VisualStateMachineLoader.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace VantorCore {
namespace {

using Json = nlohmann::json;

// Keeps one error list for a whole load, so its helpers can report a problem, return a plain value
// and let the caller carry on.
class Reader {
public:
    Reader(std::string_view source, const AIMethodTable* methods) : source(source), methods(methods) {}

    // Gives messages such as "cameras.json: $.states[2].name: expected a string", where $ is the
    // root object.
    void Error(const std::string& path, const std::string& what) {
        errors.push_back(source + ": " + path + ": " + what);
    }

    // Catches misspelt optional fields, which would otherwise pass as absent: "enterMetod" would
    // leave a state without its enter method and nothing would be said.
    void CheckKeys(const Json& object, const std::string& path, const std::set<std::string>& allowed) {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!allowed.count(it.key())) Error(path + "." + it.key(), "unknown field");
    }

    // A null value counts as missing. The required flag covers absence alone: an empty string
    // passes here, so a caller that needs some text has to check for it.
    std::string String(const Json& object, const std::string& key, const std::string& path, bool required) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            if (required) Error(path + "." + key, "expected a string, the field is missing");
            return {};
        }
        if (!it->is_string()) {
            Error(path + "." + key, "expected a string");
            return {};
        }
        return it->get<std::string>();
    }

    // An index into `names`, given as a number or as one of the names (the first match).
    int Reference(const Json& object, const std::string& key, const std::string& path,
                  const std::vector<std::string>& names, const char* kind) {
        auto it = object.find(key);
        const std::string where = path + "." + key;
        if (it == object.end()) {
            Error(where, std::string("expected a ") + kind + " name or index, the field is missing");
            // -1 is never a valid index, but it always comes with an error, so it cannot end up in
            // a machine that is handed out.
            return -1;
        }
        if (it->is_number_integer()) {
            const long long i = it->get<long long>();
            // Checked as long long before the cast to int, so a huge number is reported and not
            // cut down to a valid index. With three names, 0 to 2 pass while 3 and -1 do not.
            if (i < 0 || i >= static_cast<long long>(names.size())) {
                Error(where, std::string("expected a ") + kind + " index below " +
                                 std::to_string(names.size()) + ", got " + std::to_string(i));
                return -1;
            }
            return static_cast<int>(i);
        }
        if (it->is_string()) {
            const std::string n = it->get<std::string>();
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == n) return static_cast<int>(i);
            Error(where, std::string("no ") + kind + " named \"" + n + "\"");
            return -1;
        }
        // Null, booleans, lists, objects and numbers written with a fraction, such as 1.0, end
        // here.
        Error(where, std::string("expected a ") + kind + " name or index");
        return -1;
    }

    std::string source;
    const AIMethodTable* methods;
    std::vector<std::string> errors;
};

}  // namespace

VisualStateMachineLoadResult VisualStateMachineLoader::FromJson(std::string_view text,
                                                                std::string_view source,
                                                                const AIMethodTable* methods) {
    VisualStateMachineLoadResult result;
    Reader r(source, methods);
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        r.Error("$", std::string("not valid JSON (") + e.what() + ")");
        result.errors = std::move(r.errors);
        return result;
    }
    if (!root.is_object()) {
        r.Error("$", "expected an object");
        result.errors = std::move(r.errors);
        return result;
    }
    r.CheckKeys(root, "$",
                {"name", "classRef", "context", "defaultState", "states", "conditions", "definedTransitions",
                 "anyDefinedTransitions"});

    auto machine = std::make_shared<AIStateMachine>();
    auto transitions = std::make_shared<BaseVisualTransitions>();
    machine->name = r.String(root, "name", "$", false);
    machine->classRef.classRef = r.String(root, "classRef", "$", true);
    transitions->context.classRef = r.String(root, "context", "$", false);

    std::vector<std::string> stateNames;
    // The key is looked for first because operator[] on a non-const JSON object would insert a
    // missing one.
    const Json* states = root.contains("states") ? &root["states"] : nullptr;
    if (!states || !states->is_array() || states->empty()) {
        r.Error("$.states", "expected a non-empty list of states");
    } else {
        for (size_t i = 0; i < states->size(); ++i) {
            const Json& s = (*states)[i];
            const std::string path = "$.states[" + std::to_string(i) + "]";
            if (!s.is_object()) {
                r.Error(path, "expected an object");
                // The empty name holds the position, so later references by index still mean the
                // entry the author counted: with a bad entry at 0, the second state is still 1.
                stateNames.emplace_back();
                continue;
            }
            r.CheckKeys(s, path, {"name", "enterMethod", "exitMethod", "tickMethod"});
            auto state = std::make_shared<AIState>(r.String(s, "name", path, true));
            // String has already reported a name that is missing or not a string; this adds the
            // one that is there but empty, so a bad name gives a single message.
            if (state->name.empty() && s.contains("name") && s["name"].is_string())
                r.Error(path + ".name", "expected a non-empty name");
            // Ties each JSON field to the three members it fills, so one loop can treat the enter,
            // exit and tick methods alike.
            struct Hook {
                const char* key;
                int* index;
                std::string* chosen;
                bool* has;
            } hooks[] = {
                {"enterMethod", &state->enterMethod, &state->currentEnterName, &state->hasEnterMethod},
                {"exitMethod", &state->exitMethod, &state->currentExitName, &state->hasExitMethod},
                {"tickMethod", &state->tickMethod, &state->currentTickName, &state->hasTickMethod}};
            for (Hook& h : hooks) {
                const std::string method = r.String(s, h.key, path, false);
                // A method that is absent, null or empty leaves the hook's index, name and flag as
                // the state was constructed.
                if (method.empty()) continue;
                if (methods && !methods->Contains(method))
                    r.Error(path + "." + h.key,
                            "the controlled class has no method named \"" + method + "\"");
                // Hooks that name the same method share one entry. On a list that starts empty,
                // enter "A", exit "B" and tick "A" get the indices 0, 1 and 0. An insertion may
                // move the storage, so the index is counted from the iterator that insert returns.
                auto found = std::find(state->methodNames.begin(), state->methodNames.end(), method);
                if (found == state->methodNames.end())
                    found = state->methodNames.insert(state->methodNames.end(), method);
                *h.index = static_cast<int>(found - state->methodNames.begin());
                *h.chosen = method;
                *h.has = true;
            }
            stateNames.push_back(state->name);
            transitions->states.push_back(std::move(state));
        }
    }

    if (const auto it = root.find("conditions"); it != root.end()) {
        if (!it->is_array()) {
            r.Error("$.conditions", "expected a list of condition names");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& c = (*it)[i];
                if (!c.is_string() || c.get<std::string>().empty()) {
                    r.Error("$.conditions[" + std::to_string(i) + "]", "expected a non-empty condition name");
                    // Keeps the indices of later conditions in place, as the empty name does for
                    // states.
                    transitions->conditions.emplace_back();
                } else {
                    transitions->conditions.push_back(c.get<std::string>());
                }
            }
        }
    }

    if (root.contains("defaultState")) {
        transitions->defaultState = r.Reference(root, "defaultState", "$", stateNames, "state");
    } else {
        // Leaving the field out means the first state; an empty state list has been reported by
        // now.
        transitions->defaultState = 0;
    }

    auto readList = [&](const char* key, bool withFrom) {
        const auto it = root.find(key);
        // An absent list is no error and leaves the machine without transitions of that kind.
        if (it == root.end()) return;
        const std::string listPath = std::string("$.") + key;
        if (!it->is_array()) {
            r.Error(listPath, "expected a list of transitions");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& t = (*it)[i];
            const std::string path = listPath + "[" + std::to_string(i) + "]";
            if (!t.is_object()) {
                r.Error(path, "expected an object");
                // Nothing refers to a transition by its position, so a bad one is dropped without
                // a placeholder.
                continue;
            }
            if (withFrom) {
                r.CheckKeys(t, path, {"name", "isToggle", "fromState", "toState", "condition"});
                TransitionDefiner d;
                d.name = r.String(t, "name", path, false);
                d.fromState = r.Reference(t, "fromState", path, stateNames, "state");
                d.toState = r.Reference(t, "toState", path, stateNames, "state");
                d.condition = r.Reference(t, "condition", path, transitions->conditions, "condition");
                d.conditions = transitions->conditions;
                d.states = stateNames;
                transitions->definedTransitions.push_back(std::move(d));
            } else {
                r.CheckKeys(t, path, {"name", "isToggle", "toState", "condition"});
                AnyTransitionDefiner d;
                d.name = r.String(t, "name", path, false);
                d.toState = r.Reference(t, "toState", path, stateNames, "state");
                d.condition = r.Reference(t, "condition", path, transitions->conditions, "condition");
                d.conditions = transitions->conditions;
                d.states = stateNames;
                transitions->anyDefinedTransitions.push_back(std::move(d));
            }
        }
    };
    readList("definedTransitions", true);
    readList("anyDefinedTransitions", false);

    result.errors = std::move(r.errors);
    // Tests result.errors because r.errors has just been moved from. With any message the partly
    // filled objects are dropped and machine stays null, which is what Ok() looks at.
    if (result.errors.empty()) {
        machine->transitions = std::move(transitions);
        // Handed out as const, so it cannot be registered or ticked itself; CloneMachine gives a
        // copy that can.
        result.machine = std::move(machine);
    }
    return result;
}

VisualStateMachineLoadResult VisualStateMachineLoader::FromFile(const std::string& path,
                                                                const AIMethodTable* methods) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        VisualStateMachineLoadResult result;
        result.errors.push_back(path + ": $: the file cannot be read");
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the source name in messages. An empty file arrives as empty text, which
    // FromJson reports as invalid JSON.
    return FromJson(text.str(), path, methods);
}

}  // namespace VantorCore
