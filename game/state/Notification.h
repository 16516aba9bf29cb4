#pragma once
// A list of parameterless listeners called in subscription order.
#include <functional>
#include <utility>
#include <vector>

namespace game {

/// Listeners of one notification. Adding the same function twice calls it twice; remove() takes the
/// id add() returned. Listeners run synchronously inside raise(), in the order they were added;
/// one added or removed during raise() takes effect from the next raise.
template <class... Args> class Notification {
public:
    int add(std::function<void(Args...)> fn) {
        m_listeners.emplace_back(++m_nextId, std::move(fn));
        return m_nextId;
    }
    void remove(int id) {
        std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
    }
    bool empty() const { return m_listeners.empty(); }
    size_t size() const { return m_listeners.size(); }
    void clear() { m_listeners.clear(); }
    void raise(Args... args) const {
        const auto snapshot = m_listeners;
        for (const auto& [id, fn] : snapshot) {
            fn(args...);
        }
    }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> m_listeners;
    int m_nextId = 0;
};

} // namespace game
