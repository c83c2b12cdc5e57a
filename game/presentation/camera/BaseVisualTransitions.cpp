/*
 * Copies an authored transition graph for run time and resolves its index-based definers into
 * state pointers and condition functions. Init takes its pointers from States(), which switches to
 * the cloned states as soon as there are any, so the cloning has to come first. Init goes through
 * all definers and keeps the usable ones, so an authoring error costs one transition and not the
 * whole graph.
 */
#include "game/presentation/camera/BaseVisualTransitions.h"

namespace VantorCore {

std::unique_ptr<BaseVisualTransitions> BaseVisualTransitions::Clone() const {
    auto copy = std::make_unique<BaseVisualTransitions>();
    copy->states = states;
    copy->conditions = conditions;
    copy->defaultState = defaultState;
    copy->context = context;
    copy->definedTransitions = definedTransitions;
    copy->anyDefinedTransitions = anyDefinedTransitions;
    copy->conditionDict = conditionDict;
    // A null state becomes an empty BaseState instead of being skipped, which keeps positions in
    // step with the definers' indices: with states A, null, B, a toState of 2 still reaches B.
    for (const auto& s : states) copy->cloneStates.push_back(s ? s->Clone() : std::make_shared<BaseState>());
    return copy;
}

bool BaseVisualTransitions::Init(const std::map<std::string, Condition>& conditionFunctions,
                                 std::vector<std::string>& errors) {
    conditionDict = conditionFunctions;
    // Cleared first so that a repeated call rebuilds the lists instead of appending to them.
    transitions.clear();
    anyTransitions.clear();
    const auto& list = States();
    const int stateCount = static_cast<int>(list.size());
    const int conditionCount = static_cast<int>(conditions.size());
    bool ok = true;

    auto stateAt = [&](int index, const std::string& where) -> BaseState* {
        if (index < 0 || index >= stateCount) {
            errors.push_back(where + ": state index " + std::to_string(index) + " is outside the " +
                             std::to_string(stateCount) + " states");
            return nullptr;
        }
        return list[static_cast<size_t>(index)].get();
    };
    auto conditionAt = [&](int index, const std::string& where) -> Condition {
        if (index < 0 || index >= conditionCount) {
            errors.push_back(where + ": condition index " + std::to_string(index) + " is outside the " +
                             std::to_string(conditionCount) + " conditions");
            return {};
        }
        auto found = conditionDict.find(conditions[static_cast<size_t>(index)]);
        // A name registered with an empty function counts as missing, since calling an empty
        // std::function throws.
        if (found == conditionDict.end() || !found->second) {
            errors.push_back(where + ": conditions[definedTransition.condition] \"" +
                             conditions[static_cast<size_t>(index)] + "\" has no condition function");
            return {};
        }
        return found->second;
    };

    DefaultState = stateAt(defaultState, "defaultState");
    if (!DefaultState) ok = false;

    for (size_t i = 0; i < definedTransitions.size(); ++i) {
        const TransitionDefiner& d = definedTransitions[i];
        const std::string where = "definedTransitions[" + std::to_string(i) + "]";
        BaseState* from = stateAt(d.fromState, where + ".fromState");
        BaseState* to = stateAt(d.toState, where + ".toState");
        Condition condition = conditionAt(d.condition, where + ".condition");
        // Tested only after all three lookups, so a definer with several bad indices reports every
        // one of them in a single pass.
        if (!from || !to || !condition) {
            ok = false;
            continue;
        }
        // A definer with fromState 0, toState 2 and condition 1 becomes pointers to states 0 and 2
        // plus the function registered under conditions[1]. The pointers do not own the states;
        // the list from States() must keep them alive.
        transitions.push_back({from, to, std::move(condition), {}, {}});
    }
    for (size_t i = 0; i < anyDefinedTransitions.size(); ++i) {
        const AnyTransitionDefiner& d = anyDefinedTransitions[i];
        const std::string where = "anyDefinedTransitions[" + std::to_string(i) + "]";
        BaseState* to = stateAt(d.toState, where + ".toState");
        Condition condition = conditionAt(d.condition, where + ".condition");
        if (!to || !condition) {
            ok = false;
            continue;
        }
        anyTransitions.push_back({to, std::move(condition)});
    }
    return ok;
}

}  // namespace VantorCore
