#pragma once
// Change notification for observable engine state (screen nodes, objects). A subscription ends
// when its token is dropped; either side may be destroyed first.

#include <functional>
#include <memory>
#include <vector>

namespace omb {

class Observers {
public:
    class Token {
    public:
        Token() = default;
        Token(std::weak_ptr<void> state, int id, void (*drop)(void*, int)) : state_(std::move(state)), id_(id), drop_(drop) {}
        Token(Token&&) noexcept = default;
        Token& operator=(Token&& o) noexcept {
            Release();
            state_ = std::move(o.state_);
            id_ = o.id_;
            drop_ = o.drop_;
            return *this;
        }
        ~Token() { Release(); }
        // True once the observed object is gone: what the token points at must not be touched.
        bool Expired() const { return state_.expired(); }

    private:
        void Release() {
            if (auto s = state_.lock()) drop_(s.get(), id_);
            state_.reset();
        }
        std::weak_ptr<void> state_;
        int id_ = 0;
        void (*drop_)(void*, int) = nullptr;
    };

    Observers() : state_(std::make_shared<State>()) {}
    Observers(const Observers&) = delete;
    Observers& operator=(const Observers&) = delete;

    [[nodiscard]] Token Subscribe(std::function<void()> fn) {
        const int id = ++state_->next;
        state_->list.push_back({id, std::move(fn)});
        return Token(state_, id, &Drop);
    }
    void Notify() const {
        auto state = state_;  // a callback may drop subscriptions
        const auto list = state->list;
        for (const auto& [id, fn] : list)
            if (fn) fn();
    }
    bool Empty() const { return state_->list.empty(); }

private:
    struct State {
        std::vector<std::pair<int, std::function<void()>>> list;
        int next = 0;
    };
    static void Drop(void* raw, int id) {
        auto* s = static_cast<State*>(raw);
        std::erase_if(s->list, [id](const auto& e) { return e.first == id; });
    }
    std::shared_ptr<State> state_;
};

}  // namespace omb
