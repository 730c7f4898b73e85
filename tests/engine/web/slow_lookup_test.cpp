// Transfers whose host-name lookup hangs: the frame that times such a transfer out, or
// aborts it, must not wait for the lookup. The lookup is made slow by standing in for the
// C library's resolver in this test program: a lookup of kSlowHost waits until the test
// lets it go (at most kLookupHold), every other name goes to the real resolver.
#include <dlfcn.h>
#include <netdb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "engine/player.h"
#include "engine/web/mail_request.h"
#include "engine/web/web_request.h"

namespace {

constexpr const char* kSlowHost = "slow-lookup.shelter.test";
constexpr std::chrono::seconds kLookupHold{12};

struct SlowLookups {
  std::mutex mutex;
  std::condition_variable changed;
  int started = 0;
  int finished = 0;
  bool released = false;
};

SlowLookups& Lookups() {
  static SlowLookups* lookups = new SlowLookups();  // asked by resolver threads to the end
  return *lookups;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) noexcept {
  if (node != nullptr && std::strcmp(node, kSlowHost) == 0) {
    SlowLookups& lookups = Lookups();
    std::unique_lock<std::mutex> lock(lookups.mutex);
    ++lookups.started;
    lookups.changed.notify_all();
    lookups.changed.wait_for(lock, kLookupHold, [&] { return lookups.released; });
    ++lookups.finished;
    lookups.changed.notify_all();
    return EAI_NONAME;
  }
  using Resolver = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
  static const auto real = reinterpret_cast<Resolver>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real(node, service, hints, result);
}

namespace {

bool LookupStarted() {
  const std::lock_guard<std::mutex> lock(Lookups().mutex);
  return Lookups().started > 0;
}

bool LookupFinished() {
  const std::lock_guard<std::mutex> lock(Lookups().mutex);
  return Lookups().finished > 0;
}

class SlowLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    SlowLookups& lookups = Lookups();
    const std::lock_guard<std::mutex> lock(lookups.mutex);
    lookups.started = lookups.finished = 0;
    lookups.released = false;
  }
  // Lets every held lookup go and waits for their threads to be done with the hook.
  void TearDown() override {
    SlowLookups& lookups = Lookups();
    std::unique_lock<std::mutex> lock(lookups.mutex);
    lookups.released = true;
    lookups.changed.notify_all();
    lookups.changed.wait_for(lock, kLookupHold, [&] { return lookups.finished == lookups.started; });
  }
};

using Clock = std::chrono::steady_clock;
// Far above any frame that waits for nothing, far below the held lookup.
constexpr std::chrono::seconds kSlowFrame{3};

// Steps frames until `done`, returning the longest step; stops after about 20 s.
template <typename Done>
Clock::duration StepUntil(engine::Player& player, Done done) {
  Clock::duration longest{};
  for (int i = 0; i < 4000 && !done(); ++i) {
    const Clock::time_point before = Clock::now();
    player.Step();
    longest = std::max(longest, Clock::now() - before);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return longest;
}

// The transfer is over, while the lookup it started is still held.
void ExpectEndedDuringTheLookup(bool done, Clock::duration longestFrame) {
  ASSERT_TRUE(done);
  EXPECT_TRUE(LookupStarted());
  EXPECT_FALSE(LookupFinished()) << "the transfer waited for the lookup";
  EXPECT_LT(longestFrame, kSlowFrame);
}

TEST_F(SlowLookup, ATimedOutWebRequestEndsWithoutWaitingForTheLookup) {
  engine::Player player;
  engine::WebRequest request = engine::WebRequest::Get(std::string("http://") + kSlowHost + "/");
  request.set_timeout(1);
  request.SendWebRequest();
  const Clock::duration longest = StepUntil(player, [&] { return request.isDone(); });
  ExpectEndedDuringTheLookup(request.isDone(), longest);
  EXPECT_TRUE(request.isNetworkError());
  EXPECT_FALSE(request.error().empty());
}

TEST_F(SlowLookup, AnAbortDuringTheLookupReturnsAtOnce) {
  engine::Player player;
  engine::WebRequest request = engine::WebRequest::Get(std::string("http://") + kSlowHost + "/");
  request.SendWebRequest();
  StepUntil(player, [] { return LookupStarted(); });
  ASSERT_TRUE(LookupStarted());
  const Clock::time_point before = Clock::now();
  request.Abort();
  player.Step();
  EXPECT_LT(Clock::now() - before, kSlowFrame);
  EXPECT_FALSE(LookupFinished());
  EXPECT_TRUE(request.isDone());
  EXPECT_TRUE(request.isNetworkError());
}

TEST_F(SlowLookup, ATimedOutMailEndsWithoutWaitingForTheLookup) {
  engine::Player player;
  engine::MailServer server;
  server.host = kSlowHost;
  server.timeoutSeconds = 1;
  engine::MailMessage message;
  message.from = "player@shelter.test";
  message.to = {"team@shelter.test"};
  message.subject = "Feedback";
  message.body = "hello";
  const engine::MailRequest request = engine::MailRequest::Send(server, message);
  const Clock::duration longest = StepUntil(player, [&] { return request.isDone(); });
  ExpectEndedDuringTheLookup(request.isDone(), longest);
  EXPECT_FALSE(request.succeeded());
  EXPECT_FALSE(request.error().empty());
}

}  // namespace
