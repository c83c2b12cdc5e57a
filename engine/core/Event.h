#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

namespace detail {
struct EventCore {
    virtual ~EventCore() = default;
    virtual void Disconnect(uint64_t id) = 0;
    virtual bool IsConnected(uint64_t id) const = 0;
};
}  // namespace detail

// The token of one handler; disconnecting is idempotent and safe after the event is gone.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventCore> core, uint64_t id) : core(std::move(core)), id(id) {}
    void Disconnect() {
        if (auto c = core.lock()) c->Disconnect(id);
        core.reset();
    }
    bool Connected() const {
        auto c = core.lock();
        return c && c->IsConnected(id);
    }

private:
    std::weak_ptr<detail::EventCore> core;
    uint64_t id = 0;
};

// A connection that ends with its holder: disconnects when destroyed or assigned over, so a handler
// that points at its holder can never be called after the holder is gone. Movable, not copyable.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection(std::move(c)) {}  // NOLINT: taking a token is the point
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept : connection(std::exchange(other.connection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection.Disconnect();
            connection = std::exchange(other.connection, {});
        }
        return *this;
    }
    ScopedConnection& operator=(Connection c) {
        connection.Disconnect();
        connection = std::move(c);
        return *this;
    }
    ~ScopedConnection() { connection.Disconnect(); }

    void Disconnect() { connection.Disconnect(); }
    bool Connected() const { return connection.Connected(); }
    // Gives up the link without cutting it.
    Connection Release() { return std::exchange(connection, {}); }

private:
    Connection connection;
};

// A multicast event. Invocation runs over a snapshot of the handlers: a handler connected during an
// invocation is first called by the next one, and a handler disconnected during it is not called
// afterwards (its owner may already be going away).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    Connection Connect(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->id = ++core->nextId;
        slot->handler = std::move(handler);
        core->slots.push_back(slot);
        return Connection(core, slot->id);
    }
    Connection operator+=(Handler handler) { return Connect(std::move(handler)); }

    void Invoke(Args... args) const {
        if (core->slots.empty()) return;
        // Keep the core alive even if a handler destroys the object that owns this event.
        std::shared_ptr<Core> keep = core;
        if (keep->slots.size() == 1) {
            const std::shared_ptr<Slot> only = keep->slots.front();
            if (only->connected) only->handler(args...);
            return;
        }
        // A few handlers are copied to the stack; more reuse the core's spare list. Either way an event
        // raised every frame asks nothing of the heap. An invocation of a crowded event from inside a
        // handler of the same event makes a list of its own.
        constexpr size_t InlineHandlers = 4;
        if (keep->slots.size() <= InlineHandlers) {
            std::shared_ptr<Slot> local[InlineHandlers];
            const size_t count = keep->slots.size();
            std::copy(keep->slots.begin(), keep->slots.end(), local);
            for (size_t i = 0; i < count; ++i) {
                if (local[i]->connected) local[i]->handler(args...);
            }
            return;
        }
        struct Snapshot {
            Core& core;
            std::vector<std::shared_ptr<Slot>> list;
            bool borrowed;
            explicit Snapshot(Core& c) : core(c), borrowed(!c.spareInUse) {
                if (borrowed) {
                    list = std::move(c.spare);
                    c.spareInUse = true;
                }
                list.assign(c.slots.begin(), c.slots.end());
            }
            ~Snapshot() {
                if (!borrowed) return;
                list.clear();
                core.spare = std::move(list);
                core.spareInUse = false;
            }
        } snapshot(*keep);
        for (const auto& slot : snapshot.list) {
            if (slot->connected) slot->handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    size_t HandlerCount() const { return core->slots.size(); }
    bool Empty() const { return core->slots.empty(); }
    void Clear() {
        for (auto& s : core->slots) s->connected = false;
        core->slots.clear();
    }

private:
    struct Slot {
        uint64_t id = 0;
        Handler handler;
        bool connected = true;
    };
    struct Core final : detail::EventCore {
        std::vector<std::shared_ptr<Slot>> slots;
        std::vector<std::shared_ptr<Slot>> spare;  // room for Invoke's snapshot
        bool spareInUse = false;
        uint64_t nextId = 0;
        void Disconnect(uint64_t id) override {
            for (auto it = slots.begin(); it != slots.end(); ++it) {
                if ((*it)->id == id) {
                    (*it)->connected = false;
                    slots.erase(it);
                    return;
                }
            }
        }
        bool IsConnected(uint64_t id) const override {
            for (const auto& s : slots)
                if (s->id == id) return true;
            return false;
        }
    };
    std::shared_ptr<Core> core;
};

// Connections held together and dropped together: a component's subscriptions end when it is disabled.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    void Add(Connection c) { connections.push_back(std::move(c)); }
    Subscriptions& operator+=(Connection c) {
        Add(std::move(c));
        return *this;
    }
    void Clear() {
        for (auto& c : connections) c.Disconnect();
        connections.clear();
    }
    size_t Count() const { return connections.size(); }

private:
    std::vector<Connection> connections;
};

}  // namespace Engine
