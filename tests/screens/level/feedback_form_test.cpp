/*
 * Exercises the feedback form's mail sending, from composing the subject through several failures
 * to a full exchange with a local server. The base fixture puts a form under a panel and gives it
 * a status label and mail settings; tests change those settings and hand them over again before
 * calling Send. Send only starts the work, so RunUntilSent steps the player until the form stops
 * sending. The outcome is then read from the panel, the status label and the last error: a panel
 * still open means failure, a closed one success.
 */
#include "screens/level/feedback_form.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/transform.h"
#include "engine/web/mail_request.h"
#include "framework/settings_manager.h"
#include "framework/startup.h"
#include "ui/text/controls/df_label.h"

namespace {

// A listening socket on 127.0.0.1 with a port the system picked.
class LocalPort {
 public:
  // The zeroed port makes bind pick a free one. The socket is bound but does not listen until
  // someone calls listen on fd().
  LocalPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    // The chosen port is known only after bind, so it is read back here and converted from network
    // byte order.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~LocalPort() { Close(); }
  void Close() {
    // Resetting fd_ afterwards makes a second Close, such as the destructor's, do nothing instead
    // of closing a number that may have been reused.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd() const { return fd_; }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// An SMTP server that does not offer STARTTLS: it greets, answers EHLO with plain
// capabilities and records every command it gets until the client hangs up.
class PlainSmtpServer {
 public:
  PlainSmtpServer() {
    // Listening starts before the thread does, so a client that connects at once waits in the
    // queue even if accept has not been reached.
    listen(port_.fd(), 1);
    thread_ = std::thread([this] { Serve(); });
  }
  ~PlainSmtpServer() {
    // Returns only when Serve has ended, which takes a client that connects and then quits or
    // hangs up. A test that creates this server must therefore send to it.
    thread_.join();
  }
  int port() const { return port_.port(); }
  // Joining first means the text is complete and no longer being written, so no lock is needed.
  // The do-nothing thread put in its place gives the destructor something to join, since joining a
  // finished and already joined thread throws.
  std::string received() {
    thread_.join();
    thread_ = std::thread([] {});
    return received_;
  }

 private:
  void Serve() {
    const int client = accept(port_.fd(), nullptr, nullptr);
    if (client < 0) return;
    auto say = [client](const char* line) { (void)write(client, line, std::char_traits<char>::length(line)); };
    say("220 test ESMTP\r\n");
    char buffer[512];
    for (;;) {
      // Each read is taken as one command, which fits a client that waits for every reply before
      // it goes on.
      const ssize_t n = read(client, buffer, sizeof buffer);
      if (n <= 0) break;
      const std::string chunk(buffer, static_cast<std::size_t>(n));
      received_ += chunk;
      if (chunk.rfind("EHLO", 0) == 0) {
        // "250-" announces a further line and "250 " the last one. Logins are offered but STARTTLS
        // is not, so a client willing to log in unencrypted would do so and be recorded.
        say("250-test\r\n250 AUTH PLAIN LOGIN\r\n");
      } else if (chunk.rfind("QUIT", 0) == 0) {
        say("221 bye\r\n");
        break;
      } else {
        // Any other command is accepted, so a client that goes too far is not stopped early and
        // its commands end up in received_.
        say("250 ok\r\n");
      }
    }
    close(client);
  }

  LocalPort port_;
  std::thread thread_;
  // Written by the server thread and read by the test only after joining it.
  std::string received_;
};

class FeedbackFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePersistentManagers();
    player.Step();
    panel = engine::GameObject::Create("feedback panel");
    // The form sits under the panel, so switching the panel off also makes the form inactive.
    engine::GameObject* object = engine::GameObject::Create("form", panel->transform());
    form = object->AddComponent<FeedbackForm>();
    status = engine::GameObject::Create("status")->AddComponent<dfLabel>();
    form->set_StatusLabel(status);
    settings.from = "game@example.org";
    settings.recipients = "dev@example.org";
    settings.subject = "Feedback";
    // One tag for each option in order, with its own leading space, because the subject is put
    // together without separators.
    settings.tags = {" [crash]", " [ui]", " [sound]", " [idea]"};
    settings.server.host = "127.0.0.1";
    settings.server.user = "reporter";
    // A distinctive text, so that a search of the error message can show whether the password
    // leaked into it.
    settings.server.password = "not-in-clear";
    settings.server.timeoutSeconds = 5;
    form->set_Settings(settings);
  }

  // Frames until the send is over; the frames go on meanwhile.
  int RunUntilSent() {
    // The cap of 3000 frames with at least 2 ms each lasts 6 s or more, longer than the fixture's
    // 5 s mail timeout. The loop may still end with the send running, so tests that depend on the
    // end check get_IsSending.
    int frames = 0;
    while (form->get_IsSending() && frames < 3000) {
      player.Step();
      ++frames;
      // Frames do not wait for the network, so the pause gives the exchange real time to proceed.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return frames;
  }

  static std::u16string NotSentText() {
    return SettingsManager::Instance()->get_Localization().GetText(u"feedback_not_sent");
  }

  engine::Player player;
  engine::GameObject* panel = nullptr;
  FeedbackForm* form = nullptr;
  dfLabel* status = nullptr;
  FeedbackMailSettings settings;
};

TEST_F(FeedbackFormTest, SubjectTakesTheTagsOfTheTickedOptionsInOrder) {
  const struct {
    bool options[4];
    const char* subject;
  } rows[] = {
      {{false, false, false, false}, "Feedback"},
      {{false, true, false, true}, "Feedback [ui] [idea]"},
      {{true, true, true, true}, "Feedback [crash] [ui] [sound] [idea]"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.subject);
    // All four options are set in every row because the form keeps the previous row's values.
    form->set_Option1(row.options[0]);
    form->set_Option2(row.options[1]);
    form->set_Option3(row.options[2]);
    form->set_Option4(row.options[3]);
    EXPECT_EQ(form->ComposeSubject(), row.subject);
  }
}

TEST_F(FeedbackFormTest, FailuresKeepTheFormOpenWithItsContentsAndSayItWasNotSent) {
  const struct {
    const char* name;
    // Every row receives the closed port, though only the first one uses it.
    void (*change)(FeedbackMailSettings&, int closedPort);
  } rows[] = {
      {"unreachable server", [](FeedbackMailSettings& s, int closedPort) { s.server.port = closedPort; }},
      {"a line break in the subject", [](FeedbackMailSettings& s, int) { s.subject = "Hi\r\nBcc: all@example.org"; }},
      {"a malformed recipient", [](FeedbackMailSettings& s, int) { s.recipients = "dev@example.org, not an address"; }},
      {"a host with a path", [](FeedbackMailSettings& s, int) { s.server.host = "example.org/x"; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int closedPort = 0;
    {
      // The port is reserved and then released at the end of this block, leaving a number on which
      // nothing is listening.
      LocalPort port;
      closedPort = port.port();
    }
    // Working on a copy keeps one row's broken setting out of the next row.
    FeedbackMailSettings changed = settings;
    row.change(changed, closedPort);
    form->set_Settings(changed);
    form->set_Option2(true);
    form->set_Message(u"It froze.");
    // Cleared so that the message from the previous row cannot satisfy the check below.
    status->set_Text(u"");
    form->Send();
    RunUntilSent();
    EXPECT_FALSE(form->get_IsSending());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(form->get_LastError().empty());
    EXPECT_EQ(form->get_LastError().find("not-in-clear"), std::string::npos);
    EXPECT_EQ(status->get_Text(), NotSentText());
    EXPECT_TRUE(form->get_Option2());
    EXPECT_EQ(form->get_Message(), u"It froze.");
  }
}

TEST_F(FeedbackFormTest, AServerWithoutStartTlsGetsNeitherTheLoginNorTheMail) {
  PlainSmtpServer server;
  settings.server.port = server.port();
  form->set_Settings(settings);
  form->set_Message(u"secret text");
  form->Send();
  // Sending runs beside the frames: nothing is decided before the first one.
  EXPECT_TRUE(form->get_IsSending());
  // A second Send while the first is under way; the server takes a single client, and the outcome
  // must still be one ordinary failure.
  form->Send();
  const int frames = RunUntilSent();
  EXPECT_GT(frames, 0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(status->get_Text(), NotSentText());
  const std::string received = server.received();
  // Proves that the conversation took place, without which the absence of the login and the mail
  // would mean nothing.
  EXPECT_NE(received.find("EHLO"), std::string::npos);
  EXPECT_EQ(received.find("AUTH"), std::string::npos);
  EXPECT_EQ(received.find("MAIL FROM"), std::string::npos);
  EXPECT_EQ(received.find("secret text"), std::string::npos);
}

// Closing the form while a mail is on its way ends that send with the form's routines;
// the form must not go on thinking it is sending and refuse every later Send.
TEST_F(FeedbackFormTest, ASendCutOffByClosingTheFormLetsTheNextOneGo) {
  PlainSmtpServer server;
  settings.server.port = server.port();
  form->set_Settings(settings);
  form->set_Message(u"first");
  form->Send();
  ASSERT_TRUE(form->get_IsSending());
  panel->SetActive(false);
  panel->SetActive(true);
  // No frame has been stepped since the panel was closed and reopened, so the sending state must
  // be cleared by the switch itself.
  EXPECT_FALSE(form->get_IsSending());
  form->Send();
  EXPECT_TRUE(form->get_IsSending()) << "a new send starts";
  EXPECT_GT(RunUntilSent(), 0);
  EXPECT_EQ(status->get_Text(), NotSentText());
}

// The real exchange against a local SMTP server with STARTTLS and a login, made with
// Debian's python3-aiosmtpd and a certificate made for the test with openssl.
class FeedbackMailServerTest : public FeedbackFormTest {
 protected:
  void SetUp() override {
    // Skipping comes before anything is created. TearDown still runs after a skip and recognises
    // it by the empty folder.
    if (std::system("/usr/bin/python3 -c 'import aiosmtpd' >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "python3-aiosmtpd is not installed";
    FeedbackFormTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's folders.
    folder = std::filesystem::temp_directory_path() / ("feedback_mail_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string dir = folder.string();
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -keyout " + dir + "/key.pem -out " + dir +
                             "/cert.pem >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    {
      // Closed again at the end of the block so that the Python server can bind the same port.
      LocalPort free;
      port = free.port();
    }
    std::ofstream(folder / "server.py") << R"(import asyncio, ssl, sys, time
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult
folder, port = sys.argv[1], int(sys.argv[2])
class Handler:
    async def handle_DATA(self, server, session, envelope):
        with open(folder + '/mail.txt', 'ab') as out:
            out.write(('RCPT ' + ','.join(envelope.rcpt_tos) + '\n').encode())
            out.write(envelope.original_content + b'\n.\n')
        return '250 OK'
def check(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login == b'reporter' and auth_data.password == b'not-in-clear'
    if not ok:
        with open(folder + '/refused.txt', 'a') as out:
            out.write(mechanism + '\n')
    # Not handled here: the server answers a refusal with 535 at once.
    return AuthResult(success=ok, handled=False)
context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(folder + '/cert.pem', folder + '/key.pem')
controller = Controller(Handler(), hostname='127.0.0.1', port=port, tls_context=context, require_starttls=True,
                        auth_required=True, authenticator=check, auth_require_tls=True)
controller.start()
open(folder + '/ready', 'w').close()
while True:
    time.sleep(1)
)";
    // The server runs in the background, and the shell writes its process id to a file for
    // TearDown to stop it.
    const std::string start = "/usr/bin/python3 " + dir + "/server.py " + dir + " " + std::to_string(port) +
                              " >" + dir + "/server.log 2>&1 & echo $! >" + dir + "/pid";
    ASSERT_EQ(std::system(start.c_str()), 0);
    // Waits up to 200 * 50 ms = 10 s for the file the script creates once its controller has
    // started; sending sooner could meet a closed port.
    for (int i = 0; i < 200 && !std::filesystem::exists(folder / "ready"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(folder / "ready"));
    settings.server.port = port;
    // The certificate is self-signed, so it serves as its own authority for the client's check.
    settings.server.caFile = dir + "/cert.pem";
    settings.recipients = "dev@example.org, qa@example.org";
    form->set_Settings(settings);
  }
  void TearDown() override {
    if (folder.empty()) return;
    std::ifstream pidFile(folder / "pid");
    int pid = 0;
    // The id must be positive because "kill 0" would signal the whole process group, the test
    // included.
    if (pidFile >> pid && pid > 0) std::system(("kill " + std::to_string(pid)).c_str());
    std::filesystem::remove_all(folder);
  }
  // Gives an empty string if the server never wrote a mail, since the file then does not exist.
  std::string Received() {
    std::ifstream in(folder / "mail.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path folder;
  int port = 0;
};

TEST_F(FeedbackMailServerTest, SendsOneMailToBothRecipientsWithTheTaggedSubjectAndCloses) {
  form->set_Option2(true);
  form->set_Option4(true);
  form->set_Message(u"The radio stays on.");
  form->Send();
  RunUntilSent();
  EXPECT_TRUE(form->get_LastError().empty()) << form->get_LastError();
  EXPECT_FALSE(panel->activeSelf());
  const std::string mail = Received();
  // The server writes one RCPT line per delivered mail, so both addresses on it show that they
  // shared a single delivery.
  EXPECT_NE(mail.find("RCPT dev@example.org,qa@example.org\n"), std::string::npos);
  EXPECT_NE(mail.find("Subject: Feedback [ui] [idea]"), std::string::npos);
  EXPECT_NE(mail.find("The radio stays on."), std::string::npos);
  // The first RCPT stands at position 0; searching from 1 finds only a second one, which would
  // mean a second mail.
  EXPECT_EQ(mail.find("RCPT", 1), std::string::npos);
}

TEST_F(FeedbackMailServerTest, ARefusedLoginKeepsTheFormOpen) {
  settings.server.password = "wrong";
  // A limit far beyond the frames the test waits: only the server's refusal ends the send.
  settings.server.timeoutSeconds = 120;
  form->set_Settings(settings);
  form->Send();
  RunUntilSent();
  // RunUntilSent gives up long before 120 s if each frame is short, so a form still sending here
  // was not ended by the refusal.
  ASSERT_FALSE(form->get_IsSending()) << "the refusal must end the send, not the time limit";
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(status->get_Text(), NotSentText());
  EXPECT_EQ(form->get_LastError().find("wrong"), std::string::npos);
  EXPECT_TRUE(Received().empty());
  // The script's login check writes this file when it refuses, so its presence rules out a failure
  // before the login, such as in the TLS handshake.
  std::ifstream refused(folder / "refused.txt");
  std::string mechanism;
  EXPECT_TRUE(refused >> mechanism) << "the server saw the login and refused it";
}

}  // namespace
