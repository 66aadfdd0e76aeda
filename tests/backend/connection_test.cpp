// What crosses the wire below the actions: requests without a length, ranges, pipelining,
// garbage, server failures, slow clients and a damaged database.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "services/backend/database.h"
#include "tests/backend/backend_fixture.h"
#include "tests/support/raw_connection.h"

namespace backend_test {
namespace {

using namespace std::chrono_literals;

using test_support::RawConnection;

// Each extra header must bring its own \r\n, because the text is placed directly before
// Content-Length.
std::string RegisterRequest(const std::string& extraHeaders = "") {
  std::string body = "language=en&appVer=1&model=m";
  return "POST /Android/User/Register HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
         extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // The search resumes one character further on, so overlapping matches count: "aa" is found twice
  // in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ConnectionTest : public BackendTest {};

TEST_F(ConnectionTest, APostWithoutALengthIsRefusedAtOnce) {
  RawConnection c(port_);
  // The body bytes follow the blank line with nothing to say where they end.
  ASSERT_TRUE(c.Send("POST /Android/User/Register HTTP/1.1\r\nHost: t\r\n\r\nlanguage=en"));
  std::string reply = c.ReadAll();
  EXPECT_FALSE(c.timedOut()) << "the server waited for a body of unknown length";
  EXPECT_NE(reply.find("HTTP/1.1 411"), std::string::npos) << reply;
  EXPECT_NE(reply.find("length required"), std::string::npos);
}

TEST_F(ConnectionTest, ARangeHeaderStillGetsTheWholeReply) {
  RawConnection c(port_);
  // Asking for a close lets ReadAll end with the reply instead of waiting out its quiet time.
  ASSERT_TRUE(c.Send(RegisterRequest("Range: bytes=0-3\r\nConnection: close\r\n")));
  std::string reply = c.ReadAll();
  EXPECT_NE(reply.find("HTTP/1.1 200"), std::string::npos) << reply;
  EXPECT_EQ(reply.find("Content-Range"), std::string::npos);
  // The body starts four characters after the start of the blank line's \r\n\r\n. Honouring the
  // range would have cut it to four bytes, which could not hold the user record.
  Reply parsed{200, reply.substr(reply.find("\r\n\r\n") + 4)};
  EXPECT_TRUE(parsed.As<Tarvo::UserJson>().user.has_value());
}

TEST_F(ConnectionTest, PipelinedRequestsAreAllAnsweredInOrder) {
  RawConnection c(port_);
  // All three requests leave in one send. Only the last asks for a close, so the connection must
  // stay open until the first two are answered.
  ASSERT_TRUE(c.Send(RegisterRequest() + RegisterRequest() + RegisterRequest("Connection: close\r\n")));
  std::string reply = c.ReadAll();
  EXPECT_EQ(Count(reply, "HTTP/1.1 200"), 3) << reply;
  EXPECT_EQ(GetStore().Count("users"), 3);
}

TEST_F(ConnectionTest, AGarbageRequestLineIsAnsweredClosedAndLoggedEscaped) {
  RawConnection c(port_);
  ASSERT_TRUE(c.Send("\x01GET\x1b[31m /\xff HTTP/1.1\r\n\r\n"));
  std::string reply = c.ReadAll();
  EXPECT_FALSE(c.timedOut());
  EXPECT_NE(reply.find("HTTP/1.1 400"), std::string::npos) << reply;
  bool logged = false;
  for (const std::string& line : LogLinesOnceContaining("\\x1b")) {
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    EXPECT_EQ(line.find('\x01'), std::string::npos) << line;
    if (line.find("\\x1b") != std::string::npos) logged = true;
  }
  EXPECT_TRUE(logged);
}

TEST_F(ConnectionTest, AStoreFailureAnswersServerError) {
  std::string id = RegisterUser();
  {
    // A second connection to the same file removes the table behind the running server's back, so
    // storing the feedback has to fail.
    backend::Database db(DbPath());
    db.ExecScript("DROP TABLE feedback;");
  }
  Reply reply = Post("FeedBack", "Send", FeedbackForm(id));
  EXPECT_EQ(reply.status, 500);
  EXPECT_EQ(reply.Error().value_or(""), "server error");
}

// Clients that trickle their headers take a worker each until their deadline; more of them
// than the old pool had workers must not hold up anyone else, and each is cut off in time.
TEST_F(ConnectionTest, SlowClientsAreCutOffAndDoNotHoldUpOthers) {
  limits_.request = 1500ms;
  limits_.idle = 1500ms;
  // SetUp has already started a server with the default limits, so the new ones need a restart.
  RestartServer();
  constexpr int kSlow = 24;
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < kSlow; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port_));
    ASSERT_TRUE(slow.back()->Send("POST /Android/User/Register HTTP/1.1\r\n"));
  }
  std::atomic<bool> trickling{true};
  // Forty rounds of 100 ms last about 4 s, well past the 1.5 s limits. Failed sends are ignored,
  // since the server is expected to close these sockets meanwhile. Until the join below use EXPECT
  // and not ASSERT: an early return would destroy a joinable thread, which terminates the program.
  std::thread trickle([&] {
    for (int round = 0; trickling && round < 40; ++round) {
      for (auto& c : slow) c->Send("X-Slow: 1\r\n");
      std::this_thread::sleep_for(100ms);
    }
  });
  EXPECT_TRUE(Post("User", "Register", {{"language", "en"}, {"appVer", "1"}, {"model", "m"}}).Ok());
  // Each slow client is closed once its request deadline passes, well before it finishes.
  for (auto& c : slow) {
    // The 5 s of quiet exceeds the 1.5 s limits, so a timeout here means that the server left the
    // connection open.
    std::string reply = c->ReadAll(5000ms);
    EXPECT_FALSE(c->timedOut());
  }
  // Clearing the flag before the join saves waiting for the remaining rounds.
  trickling = false;
  trickle.join();
}

// More connections that sit idle, trickle their headers or trickle their body than the server
// once had workers, each kept far longer than a request takes: a normal request is answered at
// once all the same.
TEST_F(ConnectionTest, HundredsOfIdleAndTricklingConnectionsDoNotHoldUpOthers) {
  limits_.request = 60s;
  limits_.idle = 60s;
  limits_.stall = 60s;
  RestartServer();
  constexpr int kEach = 100;
  std::vector<std::unique_ptr<RawConnection>> crowd;
  for (int i = 0; i < kEach; ++i) {
    crowd.push_back(std::make_unique<RawConnection>(port_));
    crowd.push_back(std::make_unique<RawConnection>(port_));
    ASSERT_TRUE(crowd.back()->Send("POST /Android/User/Register HTTP/1.1\r\nHost: t\r\n"));
    crowd.push_back(std::make_unique<RawConnection>(port_));
    ASSERT_TRUE(crowd.back()->Send("POST /Android/User/Register HTTP/1.1\r\nContent-Length: 100\r\n\r\nlang"));
  }
  for (const auto& c : crowd) ASSERT_TRUE(c->connected());
  // The client gives up long before any of the crowd would be cut off.
  EXPECT_TRUE(Post("User", "Register", {{"language", "en"}, {"appVer", "1"}, {"model", "m"}}).Ok());
  EXPECT_TRUE(Post("General", "GetGeneralList").Ok());
}

TEST_F(ConnectionTest, ConnectionsBeyondTheLimitAreToldTheServiceIsUnavailable) {
  limits_.connections = 4;
  RestartServer();
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(port_));
  // The server takes connections in order, so this is the fifth.
  RawConnection extra(port_);
  std::string reply = extra.ReadAll();
  EXPECT_FALSE(extra.timedOut());
  EXPECT_NE(reply.find("HTTP/1.1 503"), std::string::npos) << reply;
  EXPECT_NE(reply.find("service unavailable"), std::string::npos);
  // Once one of them leaves, there is room again.
  held.pop_back();
  bool served = false;
  for (int i = 0; i < 250 && !served; ++i) {
    served = Post("General", "GetGeneralList").Ok();
    if (!served) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(served);
}

// Each connection may send a body up to the limit, but what they hold together is bounded too.
TEST_F(ConnectionTest, RequestsBeingReadShareOneBudgetOfBufferedBytes) {
  limits_.bufferedBytes = 64 * 1024;
  limits_.request = 60s;
  limits_.stall = 60s;
  RestartServer();
  std::string id = RegisterUser();
  std::string body = Encode(KifuForm(id, std::string(40 * 1024, 'a')));
  std::string head = "POST /Android/History/InsertKifu HTTP/1.1\r\nHost: t\r\nConnection: close\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\n\r\n";
  // Together the two are over budget: whichever the server reads last is let go.
  RawConnection first(port_);
  RawConnection second(port_);
  ASSERT_TRUE(first.Send(head + body.substr(0, 30 * 1024)));
  second.Send(head + body.substr(0, 40 * 1024));
  // A loaded machine (the sanitizer runs) may take a while to read them; the one left open stays
  // open, since its deadlines are far off.
  bool firstClosed = false;
  bool secondClosed = false;
  for (int i = 0; i < 200 && !firstClosed && !secondClosed; ++i) {
    firstClosed = first.ClosesWithin(25ms);
    secondClosed = second.ClosesWithin(25ms);
  }
  ASSERT_TRUE(firstClosed || secondClosed);
  ASSERT_FALSE(firstClosed ? second.ClosesWithin(300ms) : first.ClosesWithin(300ms));
  // The other goes on, and once it is served its bytes are free again.
  RawConnection& open = firstClosed ? second : first;
  ASSERT_TRUE(open.Send(body.substr(firstClosed ? 40 * 1024 : 30 * 1024)));
  EXPECT_NE(open.ReadAll().find("HTTP/1.1 200"), std::string::npos);
  EXPECT_TRUE(Post("History", "InsertKifu", KifuForm(id, std::string(40 * 1024, 'a'))).Ok());
  EXPECT_EQ(GetStore().Count("hst_kifu"), 2);
}

TEST_F(ConnectionTest, AChunkedBodyIsServedAndAMalformedOneIsRefusedAtOnce) {
  const std::string head =
      "POST /Android/User/Register HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n";
  {
    RawConnection c(port_);
    ASSERT_TRUE(c.Send(head + "1c\r\nlanguage=en&appVer=1&model=m\r\n0\r\n\r\n" + RegisterRequest("Connection: close\r\n")));
    std::string reply = c.ReadAll();
    EXPECT_EQ(Count(reply, "HTTP/1.1 200"), 2) << reply;
  }
  // Each is answered 400 and closed well before the request deadline (10 s), and nothing is stored.
  for (const char* chunks : {"zz\r\n", "-1\r\n", "1c zz\r\nlanguage=en&appVer=1&model=m\r\n0\r\n\r\n",
                             "1c\r\nlanguage=en&appVer=1&model=mXX"}) {
    SCOPED_TRACE(chunks);
    RawConnection c(port_);
    ASSERT_TRUE(c.Send(head + chunks));
    std::string reply = c.ReadAll();
    EXPECT_FALSE(c.timedOut()) << "the server waited for more of a body it cannot read";
    EXPECT_NE(reply.find("HTTP/1.1 400"), std::string::npos) << reply;
    EXPECT_NE(reply.find("bad request"), std::string::npos);
  }
  EXPECT_EQ(GetStore().Count("users"), 2);
}

// libcurl asks first before it sends a larger body; the server says go ahead once, then answers.
TEST_F(ConnectionTest, AClientThatExpectsContinueGetsItOnceAndThenItsReply) {
  std::string body = "language=en&appVer=1&model=m";
  RawConnection c(port_);
  ASSERT_TRUE(c.Send("POST /Android/User/Register HTTP/1.1\r\nHost: t\r\nExpect: 100-continue\r\nConnection: close\r\n"
                     "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
  std::string interim = c.ReadAll(500ms);
  EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(c.Send(body));
  std::string reply = c.ReadAll();
  EXPECT_EQ(Count(reply, "100 Continue"), 0) << reply;
  EXPECT_NE(reply.find("HTTP/1.1 200"), std::string::npos) << reply;
  EXPECT_EQ(GetStore().Count("users"), 1);
}

// Two back-ends on one port would each answer some of the clients from their own database.
TEST_F(ConnectionTest, ASecondServerCannotTakeAPortInUse) {
  backend::ServerOptions options;
  options.dbPath = (dir_ / "second.sqlite3").string();
  options.port = port_;
  options.log = [](std::string_view) {};
  backend::BackendServer second(options);
  try {
    second.Start();
    FAIL() << "a second server listens on port " << port_;
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("cannot listen"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Post("General", "GetGeneralList").Ok());
}

TEST_F(ConnectionTest, AnIdleKeptAliveConnectionIsClosedAfterTheIdleLimit) {
  limits_.idle = 500ms;
  RestartServer();
  RawConnection c(port_);
  // Without a Connection: close header HTTP/1.1 keeps the connection open, so it is the server's
  // idle limit that must end the read below.
  ASSERT_TRUE(c.Send(RegisterRequest()));
  std::string reply = c.ReadAll(5000ms);
  EXPECT_FALSE(c.timedOut());
  EXPECT_NE(reply.find("HTTP/1.1 200"), std::string::npos);
}

TEST_F(ConnectionTest, ADamagedDatabaseStopsTheStartWithAClearMessage) {
  // The running server must let go of the file before it is overwritten. TearDown copes with the
  // empty pointer.
  server_.reset();
  {
    std::ofstream out(DbPath(), std::ios::binary | std::ios::trunc);
    // The same byte 8192 times replaces the whole file, including the header SQLite looks for at
    // its start.
    out << std::string(8192, '\x5a');
  }
  backend::ServerOptions options;
  options.dbPath = DbPath();
  try {
    // The constructor itself must throw; Start is never called.
    backend::BackendServer server(options);
    FAIL() << "started on a damaged database";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
  }
}

TEST_F(ConnectionTest, AnUnwritableDatabaseFolderStopsTheStartSayingSo) {
  server_.reset();
  std::filesystem::path folder = dir_ / "read-only";
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(dir_, std::filesystem::perms(0755));
  std::filesystem::permissions(folder, std::filesystem::perms(0555));
  // Root may write anywhere, so the child gives up root before it tries.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    try {
      auto store = backend::OpenStore((folder / "backend.sqlite3").string(), "");
      _exit(4);
    } catch (const std::exception& e) {
      std::string message = e.what();
      bool named = message.find("cannot write in the database folder") != std::string::npos &&
                   message.find("damaged") == std::string::npos;
      if (!named) std::fprintf(stderr, "%s\n", message.c_str());
      _exit(named ? 0 : 2);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: another message, 3: could not drop root, 4: started";
  std::filesystem::permissions(folder, std::filesystem::perms(0755));
}

}  // namespace
}  // namespace backend_test
