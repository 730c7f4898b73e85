#pragma once
// engine::HandlerList<Args...>: a handler list held in a plain field, for the toolkit's
// data binding, which subscribes to such a field by name. Unlike engine::Event it can
// put a handler first (Prepend), so a bound target runs before the handlers already
// there; Remove takes out the last occurrence of a handler, as multicast removal does.
// A raise walks the list as it was when it began.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class HandlerList {
 public:
  using Token = std::uint64_t;
  using Handler = std::function<void(Args...)>;

  HandlerList() = default;
  // Handlers belong to the object they were added to, not to its clones.
  HandlerList(const HandlerList&) : HandlerList() {}
  HandlerList& operator=(const HandlerList&) { return *this; }

  Token Append(Handler handler) { return Insert(entries_.end(), std::move(handler)); }
  Token Prepend(Handler handler) { return Insert(entries_.begin(), std::move(handler)); }

  // Removes the last entry of that token; false when there is none.
  bool Remove(Token token) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->token == token) {
        entries_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  void Invoke(Args... args) {
    // A handler may add or remove handlers: walk a snapshot, each entry kept alive.
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& entry : snapshot) entry->call(args...);
  }

 private:
  struct Entry {
    Token token = 0;
    Handler call;
  };

  Token Insert(typename std::vector<std::shared_ptr<Entry>>::iterator where, Handler handler) {
    auto entry = std::make_shared<Entry>();
    entry->token = nextToken_++;
    entry->call = std::move(handler);
    const Token token = entry->token;
    entries_.insert(where, std::move(entry));
    return token;
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  Token nextToken_ = 1;
};

}  // namespace engine
