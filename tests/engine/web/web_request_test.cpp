/*
 * Runs web requests against a one-shot server on this machine and checks what was sent, what came
 * back and how failures are reported. A transfer advances as the player steps frames, so a test
 * that expects an answer keeps a Player alive and steps it until the request is over, while the
 * server works on its own thread. What the server recorded is read after that, because Take blocks
 * until the serving thread ends.
 */
#include "engine/web/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/routine.h"
#include "tests/engine/web/local_http_server.h"

namespace {

// Steps frames until the request is over; the bound only keeps a broken transfer from
// hanging the test run.
void StepUntilDone(engine::Player& player, const engine::WebRequest& request) {
  // At least 10 seconds in all when the request never ends. The loop then returns without a sign
  // of failure, so callers check isDone or the result themselves.
  for (int i = 0; i < 5000 && !request.isDone(); ++i) {
    player.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST(WebRequest, PostsTheFormAndReadsTheAnswer) {
  test_support::LocalHttpServer server(200, "thanks");
  engine::Player player;
  engine::WWWForm form;
  form.AddField("subject", std::u16string(u"Grüße"));
  form.AddField("digest", std::string_view("abc"));
  engine::WebRequest request = engine::WebRequest::Post(server.Url(), form);
  const engine::AsyncOperation operation = request.SendWebRequest();
  EXPECT_FALSE(operation.isDone());  // the transfer runs in the frames, not in the call
  StepUntilDone(player, request);

  ASSERT_TRUE(request.isDone());
  EXPECT_TRUE(operation.isDone());
  EXPECT_FALSE(request.isNetworkError()) << request.error();
  EXPECT_FALSE(request.isHttpError());
  EXPECT_EQ(request.responseCode(), 200);
  EXPECT_EQ(request.text(), "thanks");
  // Calling Take before the frames had run would block the thread that has to step them.
  const test_support::RecordedRequest& got = server.Take();
  ASSERT_TRUE(got.received);
  EXPECT_EQ(got.requestLine, "POST /report HTTP/1.1");
  EXPECT_EQ(got.Header("Content-Type"), "application/x-www-form-urlencoded");
  // The raw comparison shows that the body arrived unchanged; decoding it below shows that the
  // encoding itself is right.
  EXPECT_EQ(got.body, form.data());
  EXPECT_EQ(test_support::FormFields(got.body),
            (std::vector<std::pair<std::string, std::string>>{{"subject", "Grüße"}, {"digest", "abc"}}));
}

TEST(WebRequest, MultipartFormArrivesWithItsBoundary) {
  test_support::LocalHttpServer server(200, "");
  engine::Player player;
  engine::WWWForm form;
  form.AddField("name", std::string_view("trace"));
  // The zero byte would cut the body short if it were handled as a C string on the way.
  form.AddBinaryData("file", {1, 2, 3, 0, 4}, "trace.bin");
  engine::WebRequest request = engine::WebRequest::Post(server.Url("/upload"), form);
  request.SendWebRequest();
  StepUntilDone(player, request);
  EXPECT_FALSE(request.isNetworkError()) << request.error();
  const test_support::RecordedRequest& got = server.Take();
  // The header names the boundary that separates the parts, so it has to be the one this form used
  // in its body.
  EXPECT_EQ(got.Header("Content-Type"), form.contentType());
  EXPECT_EQ(got.body, form.data());
}

TEST(WebRequest, ServerErrorIsAnHttpErrorWithItsBody) {
  test_support::LocalHttpServer server(500, "broken");
  engine::Player player;
  engine::WebRequest request = engine::WebRequest::Post(server.Url(), engine::WWWForm{});
  request.SendWebRequest();
  StepUntilDone(player, request);
  ASSERT_TRUE(request.isDone());
  // An answer with an error status is still a completed transfer: it is an HTTP error, not a
  // network error, and its body stays readable.
  EXPECT_TRUE(request.isHttpError());
  EXPECT_FALSE(request.isNetworkError());
  EXPECT_EQ(request.responseCode(), 500);
  EXPECT_EQ(request.text(), "broken");
  EXPECT_FALSE(request.error().empty());
}

// A port that was just free and is closed again refuses the connection.
std::string RefusingUrl() {
  int port = 0;
  {
    // The inner block ends the probe's life, and with it the listening socket, before the port is
    // handed out.
    test_support::LocalHttpServer probe(200, "");
    const std::string url = probe.Url("/");
    port = std::stoi(url.substr(url.rfind(':') + 1));
    // Connect once so the probe's thread ends at once.
    engine::Player player;
    // Without this connection the probe's destructor would wait out its full time for a client.
    engine::WebRequest request = engine::WebRequest::Post(url, engine::WWWForm{});
    request.SendWebRequest();
    StepUntilDone(player, request);
  }
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

TEST(WebRequest, FailuresAreReportedNotThrown) {
  struct Case {
    const char* name;
    std::string url;
  };
  const Case cases[] = {
      {"refused connection", RefusingUrl()},
      {"not a web address", "file:///etc/passwd"},
      {"no address", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    engine::Player player;
    engine::WebRequest request = engine::WebRequest::Post(row.url, engine::WWWForm{});
    request.SendWebRequest();
    StepUntilDone(player, request);
    ASSERT_TRUE(request.isDone());
    // No HTTP answer came in any of these cases, so there is no status to report and the failure
    // counts as a network error.
    EXPECT_TRUE(request.isNetworkError());
    EXPECT_FALSE(request.isHttpError());
    EXPECT_FALSE(request.error().empty());
    EXPECT_EQ(request.text(), "");
  }
}

TEST(WebRequest, AGetReadsTheBodyAndNamesAFailedStatus) {
  const struct {
    int status;
    // The local server sends the same reason phrase for every status, so these names come from the
    // engine. The 418 row expects the general name of its class, Client Error.
    const char* error;
  } rows[] = {{200, ""}, {404, "404 Not Found"}, {503, "503 Service Unavailable"}, {418, "418 Client Error"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.status);
    test_support::LocalHttpServer server(row.status, "picture");
    engine::Player player;
    engine::WebRequest request = engine::WebRequest::Get(server.Url("/image.png"));
    request.SendWebRequest();
    StepUntilDone(player, request);
    EXPECT_EQ(request.method(), "GET");
    EXPECT_EQ(request.error(), row.error);
    EXPECT_EQ(request.text(), "picture");
    EXPECT_FALSE(request.isResponseTooLarge());
    const test_support::RecordedRequest& got = server.Take();
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(got.requestLine.rfind("GET /image.png ", 0), 0u) << got.requestLine;
  }
}

TEST(WebRequest, WithoutAFrameLoopTheRequestFailsAtOnce) {
  engine::WebRequest request = engine::WebRequest::Post("http://127.0.0.1:9/", engine::WWWForm{});
  const engine::AsyncOperation operation = request.SendWebRequest();
  // No Player exists in this test, so no frame would ever finish the transfer; the call itself has
  // to end it, or a waiting caller would hang.
  EXPECT_TRUE(operation.isDone());
  EXPECT_TRUE(request.isNetworkError());
}

class Poster : public engine::Behaviour {
 public:
  // Takes the address by value so that the coroutine keeps its own copy; a reference to the
  // caller's temporary would dangle once the routine is suspended.
  engine::Routine Send(std::string url) {
    engine::WWWForm form;
    form.AddField("k", std::string_view("v"));
    engine::WebRequest request = engine::WebRequest::Post(std::move(url), form);
    // The request is a local of the routine and stays alive across the wait, so the answer can be
    // read after it.
    co_await request.SendWebRequest();
    answer = request.text();
    finished = true;
  }
  std::string answer;
  bool finished = false;
};

TEST(WebRequest, ARoutineAwaitsTheAnswer) {
  test_support::LocalHttpServer server(200, "ok");
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("poster");
  auto* poster = object->AddComponent<Poster>();
  poster->StartCoroutine(poster->Send(server.Url()));
  // Waits on the routine's own flag, since the request cannot be reached from here.
  for (int i = 0; i < 5000 && !poster->finished; ++i) {
    player.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(poster->finished);
  EXPECT_EQ(poster->answer, "ok");
  EXPECT_TRUE(server.Take().received);
}

TEST(WebRequest, AbortEndsTheRequestAsAFailure) {
  engine::Player player;
  engine::WebRequest request = engine::WebRequest::Post("http://127.0.0.1:9/", engine::WWWForm{});
  const engine::AsyncOperation operation = request.SendWebRequest();
  request.Abort();
  // Abort ends the operation within the call, before any frame has been stepped.
  EXPECT_TRUE(operation.isDone());
  EXPECT_TRUE(request.isNetworkError());
  player.Step();  // the hook notices and leaves without touching the transfer
  EXPECT_EQ(request.text(), "");
}

TEST(WebRequest, APrivateBodyGoesToHttpsOrThisMachineOnly) {
  const struct {
    const char* url;
    // True for https to any host and for http to this machine. The scheme's letter case does not
    // matter. A loopback name counts only when it is the entire host and the port is a number:
    // 127.0.0.1.reports.example is a different host, and 80x is no port.
    bool allowed;
  } cases[] = {
      {"https://reports.example/r", true},
      {"HTTPS://reports.example/r", true},
      {"http://127.0.0.1/r", true},
      {"http://localhost:8080/r", true},
      {"http://[::1]:1", true},
      {"http://reports.example/r", false},
      {"http://localhost:1@reports.example/r", false},  // the host is after the user part
      {"http://127.0.0.1.reports.example/r", false},
      {"http://localhost:80x/r", false},
      {"ftp://127.0.0.1/r", false},
      {"", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.url);
    EXPECT_EQ(engine::WebRequest::IsPrivateAddress(row.url), row.allowed);
  }
  // A refused address sends nothing: the one server on this machine, named as the host
  // behind a loopback user part, hears nothing.
  test_support::LocalHttpServer server(200, "ok");
  engine::Player player;
  const std::string elsewhere = "http://localhost:1@" + server.Url().substr(std::string("http://").size());
  engine::WebRequest request = engine::WebRequest::Post(elsewhere, engine::WWWForm{});
  request.set_privateBody(true);
  request.SendWebRequest();
  StepUntilDone(player, request);
  EXPECT_TRUE(request.isNetworkError());
  // Nobody connects, so Take returns only after the server's wait of 10 seconds.
  EXPECT_TRUE(server.Take().requestLine.empty());
}

// A redirect could carry a private body from https into the clear; it is followed to
// https only. The plain request follows it as before.
TEST(WebRequest, APrivateBodyIsNotRedirectedToPlainHttp) {
  // The plain run shows that the redirect works, which gives meaning to the private run's missing
  // request.
  for (const bool privateBody : {false, true}) {
    SCOPED_TRACE(privateBody);
    test_support::LocalHttpServer target(200, "moved here");
    // Status 307 tells the client to repeat the same method and body at the new address, so
    // following it would send the form again. The target is created first because its port goes
    // into this header.
    test_support::LocalHttpServer first(307, "", "Location: " + target.Url("/next") + "\r\n");
    engine::Player player;
    engine::WWWForm form;
    form.AddField("trace", "private");
    engine::WebRequest request = engine::WebRequest::Post(first.Url(), form);
    request.set_privateBody(privateBody);
    request.SendWebRequest();
    StepUntilDone(player, request);
    EXPECT_TRUE(first.Take().received);
    EXPECT_EQ(target.Take().received, !privateBody);
    // The first server did answer, yet a redirect that is not followed ends the request as a
    // network error.
    EXPECT_EQ(request.isNetworkError(), privateBody);
  }
}

}  // namespace
