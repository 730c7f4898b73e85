/*
 * Keeps a process-wide list of wait functions that WaitForAll runs one after another on the
 * calling thread. Register returns a token that Unregister later uses to find the entry, and one
 * mutex guards both the list and the token counter.
 */
#include "engine/background_work.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Waiter {
  BackgroundWork::Token token;
  std::function<void()> wait;
};

struct Registry {
  std::mutex mutex;
  std::vector<Waiter> waiters;
  BackgroundWork::Token next = 1;
};

Registry& R() {
  static Registry registry;
  return registry;
}

}  // namespace

BackgroundWork::Token BackgroundWork::Register(std::function<void()> waitUntilDone) {
  Registry& registry = R();
  std::lock_guard lock(registry.mutex);
  const Token token = registry.next++;
  registry.waiters.push_back(Waiter{token, std::move(waitUntilDone)});
  return token;
}

void BackgroundWork::Unregister(Token token) {
  Registry& registry = R();
  std::lock_guard lock(registry.mutex);
  std::erase_if(registry.waiters, [token](const Waiter& waiter) { return waiter.token == token; });
}

void BackgroundWork::WaitForAll() {
  std::vector<Waiter> waiters;
  {
    std::lock_guard lock(R().mutex);
    // The copy keeps the walk valid while the list changes; a wait registered after this point is
    // not run by this call.
    waiters = R().waiters;
  }
  // Outside the lock: a wait may finish work that unregisters itself.
  for (const Waiter& waiter : waiters) {
    if (waiter.wait) waiter.wait();
  }
}

}  // namespace engine
