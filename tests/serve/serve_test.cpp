// scenario_tool serve end to end: the built tool started on port 0 in a
// folder with the embedded descriptions, asked over plain HTTP, its files
// saved in the ways editors save them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "serve/server_process.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
using serve_test::HttpReply;
using serve_test::ServerProcess;
using testing_support::TempDir;

constexpr const char* kLine = "Alvera_Monteluce_linea.txt";
constexpr const char* kTrain = "Alvera_Monteluce_2734-2-.txt";
constexpr const char* kFirstSignal = "segnale,    1050,   2, 4, 1,  0, 0,    0,  0,0,0, 0\r\n";

// Saves as editors that write a new file and rename it over the old one.
void save_by_rename(const TempDir& folder, const std::string& name, const std::string& bytes) {
  folder.write(name + ".swp~", bytes);
  std::filesystem::rename(folder.file(name + ".swp~"), folder.file(name));
}

// Saves as editors that truncate the file and write it again.
void save_in_place(const TempDir& folder, const std::string& name, const std::string& bytes) {
  std::ofstream out(folder.file(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string without(std::string text, const std::string& line) {
  const auto at = text.find(line);
  if (at != std::string::npos) text.erase(at, line.size());
  return text;
}

class Serve : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(testing_support::run_program(SCENARIO_TOOL_EXE, {"sources", "."}, folder_.path()).exit_status, 0);
    train_ = folder_.read(kTrain);
    ASSERT_NE(train_.find(kFirstSignal), std::string::npos);
    server_ = std::make_unique<ServerProcess>(std::vector<std::string>{"serve", kLine, kTrain}, folder_.path());
    ASSERT_GT(server_->port(), 0) << "first line: " << server_->first_line();
  }
  void TearDown() override {
    if (server_) {
      EXPECT_EQ(server_->stop(), 0) << "Ctrl-C ends the server cleanly";
    }
  }

  json scenario() const {
    const HttpReply reply = server_->get("/api/scenario");
    EXPECT_EQ(reply.status, 200);
    return json::parse(reply.body, nullptr, false);
  }
  // The scenario once its revision is past `seen`; fails after five seconds.
  json revision_after(int seen) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      json now = scenario();
      if (now.is_object() && now["revision"].get<int>() > seen) return now;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "no revision after " << seen;
        return now;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  TempDir folder_;
  std::string train_;
  std::unique_ptr<ServerProcess> server_;
};

TEST_F(Serve, ServesThePageAndTheCompiledScenario) {
  const HttpReply page = server_->get("/");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.headers.find("Content-Type: text/html"), std::string::npos) << page.headers;
  EXPECT_NE(page.body.find("<svg id=\"plan\""), std::string::npos);
  EXPECT_NE(page.body.find("new EventSource(\"/api/events\")"), std::string::npos);
  // Nothing is fetched from elsewhere: no source or link leaves the page.
  for (const char* outside : {"src=", "href=", "https://", "import "}) {
    EXPECT_EQ(page.body.find(outside), std::string::npos) << outside;
  }

  const json now = scenario();
  ASSERT_TRUE(now.is_object());
  EXPECT_EQ(now["revision"], 1);
  EXPECT_EQ(now["diagnostics"], json::array());
  EXPECT_EQ(now["drawing_revision"], 1);
  ASSERT_EQ(now["stations"].size(), 16u);
  EXPECT_EQ(now["stations"][0]["name"], "ALVERA LEVANTE");
  EXPECT_EQ(now["stations"][15]["name"], "MONTELUCE");
  EXPECT_EQ(now["signals"].size(), 45u);
  EXPECT_EQ(now["signals"][0], 1100.0) << "the signal at 1050 m stands in cell 22";
  EXPECT_EQ(now["line_metres"], 97000.0);
  EXPECT_EQ(now["gradients"][0]["value"], 2);
  EXPECT_EQ(now["speed_limits"][0]["value"], 30);
  EXPECT_FALSE(now["tunnels"].empty());
  // The plan, thinned: far fewer corners than metres, first at the origin.
  const json& plan = now["plan"];
  ASSERT_GT(plan["metres"].size(), 10u);
  EXPECT_LT(plan["metres"].size(), 20000u);
  EXPECT_EQ(plan["metres"][0], 0);
  EXPECT_EQ(plan["metres"].back(), 103998);
  EXPECT_EQ(plan["x"][0], 0.0);
  // Compiling writes no file.
  EXPECT_FALSE(folder_.exists("Alvera_Monteluce_2734-2.dat"));
  EXPECT_FALSE(folder_.exists("Alvera_Monteluce_linea.dat"));
}

TEST_F(Serve, EverySaveIsANewRevisionWithItsData) {
  save_by_rename(folder_, kTrain, without(train_, kFirstSignal));
  const json renamed = revision_after(1);
  EXPECT_EQ(renamed["revision"], 2);
  EXPECT_EQ(renamed["signals"].size(), 44u);
  EXPECT_EQ(renamed["signals"][0], 2300.0);

  save_in_place(folder_, kTrain, train_);
  const json rewritten = revision_after(2);
  EXPECT_EQ(rewritten["revision"], 3);
  EXPECT_EQ(rewritten["signals"].size(), 45u);

  // The line file is watched too.
  std::string line = folder_.read(kLine);
  save_by_rename(folder_, kLine, line);
  EXPECT_EQ(revision_after(3)["revision"], 4);
  // A file beside them is not.
  folder_.write("notes.txt", "x");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(scenario()["revision"], 4);
}

TEST_F(Serve, NamesInWindows1252AreServedAsUtf8) {
  std::string renamed = train_;
  const std::string name = "VERZANO";
  renamed.replace(renamed.find(name), name.size(), "CITT\xC0 \x80");  // A grave, euro sign
  save_by_rename(folder_, kTrain, renamed);
  const json now = revision_after(1);
  EXPECT_EQ(now["stations"][1]["name"], "CITT\xC3\x80 \xE2\x82\xAC");
}

TEST_F(Serve, AnErrorKeepsTheLastGoodDrawingAndSaysWhereItIs) {
  // The signal at 2250 m moved onto the cell of the one at 1050 m.
  std::string broken = train_;
  const std::string second = "segnale,    2250,";
  broken.replace(broken.find(second), second.size(), "segnale,    1050,");
  save_by_rename(folder_, kTrain, broken);
  const json failed = revision_after(1);
  EXPECT_EQ(failed["revision"], 2);
  EXPECT_EQ(failed["errors"], 1);
  ASSERT_EQ(failed["diagnostics"].size(), 1u) << failed["diagnostics"].dump();
  const json& error = failed["diagnostics"][0];
  EXPECT_EQ(error["severity"], "error");
  EXPECT_EQ(error["kind"], 16);
  EXPECT_EQ(error["file"], kTrain);
  EXPECT_EQ(error["line"], 42);
  EXPECT_EQ(failed["diagnostic_positions"], json::array({1050}));
  EXPECT_EQ(failed["drawing_revision"], 1) << "the drawing of the last revision without errors";
  EXPECT_EQ(failed["signals"].size(), 45u);

  save_by_rename(folder_, kTrain, train_);
  const json mended = revision_after(2);
  EXPECT_EQ(mended["errors"], 0);
  EXPECT_EQ(mended["drawing_revision"], 3);
}

TEST_F(Serve, ADeletedFileIsAnErrorUntilItComesBack) {
  std::filesystem::remove(folder_.file(kTrain));
  const json gone = revision_after(1);
  EXPECT_GE(gone["errors"], 1);
  EXPECT_EQ(gone["drawing_revision"], 1);
  folder_.write(kTrain, train_);
  json back = revision_after(gone["revision"].get<int>());
  // Creating and writing may come as one change or two.
  if (back["errors"] != 0) back = revision_after(back["revision"].get<int>());
  EXPECT_EQ(back["errors"], 0);
  EXPECT_EQ(back["drawing_revision"], back["revision"]);
}

TEST_F(Serve, AnswersOnlyToItsOwnNameAndOnlyItsThreePaths) {
  const int port = server_->port();
  const std::string suffix = ":" + std::to_string(port);
  struct HostCase {
    std::string host;
    int status;
  };
  const HostCase hosts[] = {
      {"127.0.0.1" + suffix, 200}, {"localhost" + suffix, 200},  {"attacker.example" + suffix, 403},
      {"127.0.0.1", 403},          {"127.0.0.1:1" , 403},        {"localhost.attacker.example" + suffix, 403},
      {"", 403},
  };
  for (const HostCase& c : hosts) {
    EXPECT_EQ(serve_test::request(port, "GET", "/api/scenario", c.host).status, c.status) << "Host: " << c.host;
  }
  const char* missing[] = {"/..",
                           "/../../../../etc/passwd",
                           "/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
                           "/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd",
                           "/api/../api/scenario",
                           "/./",
                           "/index.html",
                           "/Alvera_Monteluce_linea.txt",
                           "/api/scenario/",
                           "/api",
                           "//etc/passwd"};
  for (const char* target : missing) {
    const HttpReply reply = server_->get(target);
    EXPECT_EQ(reply.status, 404) << target;
    EXPECT_EQ(reply.body.find("generale"), std::string::npos) << target;
  }
  EXPECT_EQ(serve_test::request(port, "POST", "/api/scenario", server_->host()).status, 404);
  EXPECT_EQ(serve_test::request(port, "DELETE", "/", server_->host()).status, 404);
}

TEST_F(Serve, ListensOnTheLoopbackInterfaceOnly) {
  // /proc/net/tcp lists listening sockets (state 0A) as ADDRESS:PORT in hex.
  std::ifstream table("/proc/net/tcp");
  std::ostringstream wanted;
  wanted << std::uppercase << std::hex << server_->port();
  std::string row;
  std::vector<std::string> addresses;
  while (std::getline(table, row)) {
    std::istringstream fields(row);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    const auto colon = local.find(':');
    if (state == "0A" && colon != std::string::npos && local.substr(colon + 1).find_first_not_of('0') != std::string::npos &&
        std::stoi(local.substr(colon + 1), nullptr, 16) == server_->port()) {
      addresses.push_back(local.substr(0, colon));
    }
  }
  EXPECT_EQ(addresses, std::vector<std::string>{"0100007F"});
}

TEST_F(Serve, EventStreamTellsEachRevision) {
  const int fd = serve_test::connect_to(server_->port());
  ASSERT_GE(fd, 0);
  const std::string request = "GET /api/events HTTP/1.1\r\nHost: " + server_->host() + "\r\n\r\n";
  ASSERT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
  const auto has = [](const std::string& wanted) {
    return [wanted](const std::string& text) { return text.find(wanted) != std::string::npos; };
  };
  std::string stream = serve_test::read_until(fd, std::chrono::seconds(5), has("data: {\"revision\": 1}"));
  EXPECT_NE(stream.find("Content-Type: text/event-stream"), std::string::npos) << stream;
  EXPECT_NE(stream.find("event: revision"), std::string::npos) << stream;
  save_by_rename(folder_, kTrain, without(train_, kFirstSignal));
  stream = serve_test::read_until(fd, std::chrono::seconds(5), has("data: {\"revision\": 2}"));
  EXPECT_NE(stream.find("data: {\"revision\": 2}"), std::string::npos) << stream;
  // Ctrl-C ends the server while the stream is open.
  EXPECT_EQ(server_->stop(), 0);
  ::close(fd);
}

// The folder that holds the files (the server's working folder too)
// removed and made anew, as a switched checkout does: once the files are
// back, the view shows them.
TEST_F(Serve, FollowsItsFolderRemovedAndMadeAnew) {
  const std::string line = folder_.read(kLine);
  std::filesystem::remove_all(folder_.path());
  const json gone = revision_after(1);
  EXPECT_GE(gone["errors"], 1);
  std::filesystem::create_directory(folder_.path());
  folder_.write(kLine, line);
  folder_.write(kTrain, train_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  json back = revision_after(gone["revision"].get<int>());
  while (back["errors"] != 0 && std::chrono::steady_clock::now() < deadline) {
    back = revision_after(back["revision"].get<int>());
  }
  EXPECT_EQ(back["errors"], 0) << back.dump().substr(0, 500);
  EXPECT_EQ(back["drawing_revision"], back["revision"]);
}

// Sends the start of a request to a new connection; -1 when no connection is made.
int send_to_new_connection(int port, const std::string& text) {
  const int fd = serve_test::connect_to(port);
  if (fd >= 0 && ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string events_request(const ServerProcess& server) {
  return "GET /api/events HTTP/1.1\r\nHost: " + server.host() + "\r\n\r\n";
}

auto has(const std::string& wanted) {
  return [wanted](const std::string& text) { return text.find(wanted) != std::string::npos; };
}

// Ways of holding a server's connections, each tried against a fresh
// server: whatever they hold, a normal request is answered within a second,
// memory stays under 64 MB, and SIGTERM ends the server within a second.
TEST(ServeAttacks, NoClientsLockOutOthersOrHoldTheStop) {
  TempDir folder;
  ASSERT_EQ(testing_support::run_program(SCENARIO_TOOL_EXE, {"sources", "."}, folder.path()).exit_status, 0);
  struct Attack {
    const char* name;
    int connections;
    std::function<std::string(const ServerProcess&)> start;  // what each connection sends first
  };
  std::string many_ranges = "Range: bytes=0-";
  for (int i = 0; i < 2700; ++i) many_ranges += ",0-";
  const Attack attacks[] = {
      {"open event streams (tabs)", 200, events_request},
      {"headers that never end", 300, [](const ServerProcess&) { return std::string("GET / HTTP/1.1\r\nX-Slow: a"); }},
      {"connections that send nothing", 300, [](const ServerProcess&) { return std::string(); }},
      {"answers never read", 20,
       [](const ServerProcess& server) {
         std::string requests;
         for (int i = 0; i < 200; ++i) requests += "GET /api/scenario HTTP/1.1\r\nHost: " + server.host() + "\r\n\r\n";
         return requests;
       }},
      {"2,700 ranges each, never read", 20,
       [&many_ranges](const ServerProcess& server) {
         return "GET /api/scenario HTTP/1.1\r\nHost: " + server.host() + "\r\n" + many_ranges + "\r\n\r\n";
       }},
      {"headers over the limit", 50,
       [](const ServerProcess& server) {
         return "GET / HTTP/1.1\r\nHost: " + server.host() + "\r\nX-Big: " + std::string(100000, 'a') + "\r\n\r\n";
       }},
  };
  for (const Attack& attack : attacks) {
    SCOPED_TRACE(attack.name);
    ServerProcess server({"serve", kLine, kTrain}, folder.path());
    ASSERT_GT(server.port(), 0);
    std::vector<int> held;
    for (int i = 0; i < attack.connections; ++i) {
      const int fd = send_to_new_connection(server.port(), attack.start(server));
      if (fd >= 0) held.push_back(fd);
    }
    EXPECT_EQ(held.size(), static_cast<std::size_t>(attack.connections));
    for (int i = 0; i < 3; ++i) {
      const auto asked = std::chrono::steady_clock::now();
      EXPECT_EQ(server.get("/api/scenario").status, 200);
      EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
    }
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizers' own memory alone is over 100 MB
    EXPECT_LT(server.peak_memory(), 64u << 20);
#endif
    const auto stopping = std::chrono::steady_clock::now();
    EXPECT_EQ(server.stop(SIGTERM), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(1));
    for (const int fd : held) ::close(fd);
  }
}

// Every open page hears of every save, however many are open.
TEST_F(Serve, TwoHundredTabsAllHearEachSave) {
  std::vector<int> tabs;
  for (int i = 0; i < 200; ++i) {
    const int fd = send_to_new_connection(server_->port(), events_request(*server_));
    ASSERT_GE(fd, 0);
    tabs.push_back(fd);
  }
  const auto heard = [&tabs](const std::string& event) {
    int count = 0;
    for (const int fd : tabs) {
      count += serve_test::read_until(fd, std::chrono::seconds(5), has(event)).find(event) != std::string::npos;
    }
    return count;
  };
  EXPECT_EQ(heard("data: {\"revision\": 1}"), 200);
  save_by_rename(folder_, kTrain, without(train_, kFirstSignal));
  EXPECT_EQ(heard("data: {\"revision\": 2}"), 200);
  for (const int fd : tabs) ::close(fd);
}

// Past 512 open streams a page is told to try again later (503) instead of
// taking a connection; a closed page frees its place within a second,
// well before the stream's next keep-alive comment.
TEST_F(Serve, EventStreamsPastTheCapAreToldToTryAgainLater) {
  const auto open_stream = [&] {
    const int fd = send_to_new_connection(server_->port(), events_request(*server_));
    const std::string head = serve_test::read_until(fd, std::chrono::seconds(5), has("\r\n\r\n"));
    return std::make_pair(fd, head);
  };
  std::vector<int> open;
  std::string refusal;
  for (int i = 0; i < 520; ++i) {
    auto [fd, head] = open_stream();
    if (head.rfind("HTTP/1.1 200", 0) == 0) {
      open.push_back(fd);
    } else {
      if (refusal.empty()) refusal = head + serve_test::read_until(fd, std::chrono::seconds(5), has("window\n"));
      ::close(fd);
    }
  }
  EXPECT_EQ(open.size(), 512u);
  EXPECT_EQ(refusal.substr(0, 12), "HTTP/1.1 503") << refusal;
  EXPECT_NE(refusal.find("Retry-After: 5"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("too many open views of this scenario (512); close a tab or window"), std::string::npos)
      << refusal;
  EXPECT_EQ(server_->get("/api/scenario").status, 200);
  ::close(open.back());
  open.pop_back();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  std::string head;
  while (std::chrono::steady_clock::now() < deadline) {
    auto [fd, got] = open_stream();
    head = got;
    if (head.rfind("HTTP/1.1 200", 0) == 0) {
      open.push_back(fd);
      break;
    }
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  EXPECT_EQ(head.substr(0, 12), "HTTP/1.1 200");
  for (const int fd : open) ::close(fd);
}

// Ranges are not served: an answer is whole, whatever ranges are asked
// (many ranges of one answer would make it many times its size).
TEST_F(Serve, RangesAreIgnoredAndTheAnswerIsWhole) {
  const std::string whole = server_->get("/api/scenario").body;
  std::string many = "Range: bytes=0-";
  for (int i = 0; i < 2700; ++i) many += ",0-";
  for (const std::string& range : {many, std::string("Range: bytes=0-9")}) {
    const HttpReply reply =
        serve_test::request(server_->port(), "GET", "/api/scenario", server_->host(), range + "\r\n");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body.size(), whole.size());
  }
}

// Requests on one connection are answered in turn, the connection kept
// open between them; a client that ends its side once its requests are
// sent (as `nc -N` does) still gets every answer, and then the server
// ends the connection (`nc -N` waits for that to exit).
TEST_F(Serve, RequestsOnOneConnectionAreAllAnswered) {
  const std::string get = "GET /api/scenario HTTP/1.1\r\nHost: " + server_->host() + "\r\n\r\n";
  const std::string missing = "GET /nothing HTTP/1.1\r\nHost: " + server_->host() + "\r\n\r\n";
  const std::string post = "POST / HTTP/1.1\r\nHost: " + server_->host() + "\r\nContent-Length: 5\r\n\r\nhello";
  struct Case {
    const char* name;
    std::string requests;
    std::vector<std::string> statuses;
  };
  const Case cases[] = {
      {"one request", get, {"200"}},
      {"three in a row, a body, a missing path", get + get + get + post + missing, {"200", "200", "200", "404", "404"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = send_to_new_connection(server_->port(), c.requests);
    ASSERT_GE(fd, 0);
    ::shutdown(fd, SHUT_WR);
    const auto sent = std::chrono::steady_clock::now();
    const std::string replies =
        serve_test::read_until(fd, std::chrono::seconds(5), [](const std::string&) { return false; });
    ::close(fd);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(2))
        << "the server ends the connection once its answers are sent";
    std::vector<std::string> statuses;
    for (auto at = replies.find("HTTP/1.1 "); at != std::string::npos; at = replies.find("HTTP/1.1 ", at + 1)) {
      statuses.push_back(replies.substr(at + 9, 3));
    }
    EXPECT_EQ(statuses, c.statuses);
  }
}

// A compiled set with no texts beside it is shown read-only: the same
// drawing as its description files give, and a new revision whenever it is
// compiled again; a set no texts can give shows why, at its file.
TEST(ServeCompiled, ShowsACompiledSetAsItsTextsWouldAndFollowsItsCompiles) {
  TempDir folder;
  ASSERT_EQ(testing_support::run_program(SCENARIO_TOOL_EXE, {"sources", "texts"}, folder.path()).exit_status, 0);
  const auto compile = [&folder] {
    return testing_support::run_program(
               SCENARIO_TOOL_EXE, {"compile", std::string("texts/") + kLine, std::string("texts/") + kTrain, "-o", "set"},
               folder.path())
        .exit_status;
  };
  std::filesystem::create_directory(folder.file("set"));
  ASSERT_EQ(compile(), 0);
  ServerProcess texts({"serve", kLine, kTrain}, folder.file("texts"));
  ServerProcess set({"serve", "--compiled", "set"}, folder.path());
  ASSERT_GT(texts.port(), 0);
  ASSERT_GT(set.port(), 0) << set.first_line();
  json from_texts = json::parse(texts.get("/api/scenario").body);
  json from_set = json::parse(set.get("/api/scenario").body);
  EXPECT_EQ(from_set["errors"], 0) << from_set["diagnostics"];
  EXPECT_EQ(from_set["line_file"], "set/Alvera_Monteluce_linea.txt");
  for (const char* name : {"line_file", "train_file"}) {
    from_texts.erase(name);
    from_set.erase(name);
  }
  EXPECT_EQ(from_set, from_texts);

  // Compiled again with a signal fewer: the view follows.
  const std::string train = folder.read(std::string("texts/") + kTrain);
  folder.write(std::string("texts/") + kTrain, without(train, kFirstSignal));
  ASSERT_EQ(compile(), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  json now = from_set;
  while (now["revision"] == 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    now = json::parse(set.get("/api/scenario").body);
  }
  ASSERT_GT(now["revision"].get<int>(), 1);
  // The renames of one compile may come as several revisions.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  now = json::parse(set.get("/api/scenario").body);
  EXPECT_EQ(now["errors"], 0) << now["diagnostics"];
  EXPECT_EQ(now["signals"].size() + 1, from_set["signals"].size());

  // A damaged route file: no texts give it, and the page says where.
  std::string route = folder.read("set/Alvera_Monteluce_2734-2.dat");
  route.resize(route.size() - 3);
  folder.write("set/Alvera_Monteluce_2734-2.dat", route);
  const auto damaged_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (now["errors"] == 0 && std::chrono::steady_clock::now() < damaged_deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    now = json::parse(set.get("/api/scenario").body);
  }
  ASSERT_GT(now["errors"].get<int>(), 0);
  EXPECT_NE(now["diagnostics"].dump().find("Alvera_Monteluce_2734-2.dat"), std::string::npos) << now["diagnostics"];
  EXPECT_EQ(set.stop(), 0);
}

TEST(ServeCompiled, RefusesWhatItCannotShow) {
  TempDir folder;
  ASSERT_EQ(testing_support::run_program(SCENARIO_TOOL_EXE, {"sources", "."}, folder.path()).exit_status, 0);
  std::filesystem::create_directory(folder.file("empty"));
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"serve", kLine, kTrain, "--compiled", "empty"}, 64, "give LINE and TRAIN, or --compiled DIR"},
      {{"serve", kLine}, 64, "give LINE and TRAIN, or --compiled DIR"},
      {{"serve"}, 64, "give LINE and TRAIN, or --compiled DIR"},
      {{"serve", "--compiled", "empty", "--scenario-id", "S"}, 64, "give both --scenario-id and --train-id"},
      {{"serve", "--compiled", "no-such-folder"}, 2, "no-such-folder: no such folder"},
  };
  for (const Case& c : cases) {
    const auto run = testing_support::run_program(SCENARIO_TOOL_EXE, c.arguments, folder.path());
    EXPECT_EQ(run.exit_status, c.status) << run.standard_error;
    EXPECT_NE(run.standard_error.find(c.message), std::string::npos) << run.standard_error;
  }
}

// A port another server holds is refused, naming the port, rather than
// shared (which would split the requests between two scenarios).
TEST(ServeHostile, APortInUseIsRefusedNamingIt) {
  TempDir folder;
  ASSERT_EQ(testing_support::run_program(SCENARIO_TOOL_EXE, {"sources", "."}, folder.path()).exit_status, 0);
  ServerProcess first({"serve", kLine, kTrain}, folder.path());
  ASSERT_GT(first.port(), 0);
  testing_support::RunLimits limits;
  limits.working_folder = folder.path();
  limits.time_limit_milliseconds = 10000;
  const testing_support::ProgramRun second = testing_support::run_program_with(
      SCENARIO_TOOL_EXE, {"serve", kLine, kTrain, "--port", std::to_string(first.port())}, limits);
  EXPECT_EQ(second.exit_status, 69) << second.standard_error;
  EXPECT_NE(second.standard_error.find("127.0.0.1:" + std::to_string(first.port()) + ": the port is in use"),
            std::string::npos)
      << second.standard_error;
  EXPECT_EQ(first.get("/api/scenario").status, 200) << "the first server goes on";
  EXPECT_EQ(first.stop(), 0);
}

// The terminal closing (SIGHUP), SIGQUIT and SIGTERM end it as Ctrl-C does.
TEST(ServeHostile, StopSignalsEndItCleanly) {
  TempDir folder;
  ASSERT_EQ(testing_support::run_program(SCENARIO_TOOL_EXE, {"sources", "."}, folder.path()).exit_status, 0);
  for (const int signal : {SIGHUP, SIGQUIT, SIGTERM}) {
    ServerProcess server({"serve", kLine, kTrain}, folder.path());
    ASSERT_GT(server.port(), 0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(server.stop(signal), 0) << strsignal(signal);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << strsignal(signal);
  }
}

// Requests that the HTTP library refuses by itself (headers over the limit)
// still being worked on as the server stops: it ends cleanly all the same.
// When the library ran the loop on a thread of its own, it built the answer
// to such a request after the stop had begun and crashed on it. The window
// is narrow: the requests come a little apart, so that the server is still
// at them when the signal comes, and the stop is tried twenty times.
TEST(ServeHostile, AStopAmidRequestsTheLibraryRefusesIsClean) {
  TempDir folder;
  ASSERT_EQ(testing_support::run_program(SCENARIO_TOOL_EXE, {"sources", "."}, folder.path()).exit_status, 0);
  for (int round = 0; round < 20; ++round) {
    ServerProcess server({"serve", kLine, kTrain}, folder.path());
    ASSERT_GT(server.port(), 0);
    const std::string request =
        "GET / HTTP/1.1\r\nHost: " + server.host() + "\r\nX-Big: " + std::string(100000, 'a');
    std::vector<int> held;
    for (int i = 0; i < 300; ++i) {
      const int fd = serve_test::connect_to(server.port());
      if (fd < 0) break;
      ::usleep(200);
      // As much as the socket takes at once; the rest is never sent.
      [[maybe_unused]] const ssize_t sent = ::send(fd, request.data(), request.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      held.push_back(fd);
    }
    EXPECT_EQ(server.stop(SIGTERM), 0) << "round " << round;
    for (const int fd : held) ::close(fd);
  }
}

// With standard output where nobody reads it, the address stands on
// standard error too.
TEST(ServeHostile, TheAddressStandsOnStandardErrorWhenOutputIsNoTerminal) {
  TempDir folder;
  ASSERT_EQ(testing_support::run_program(SCENARIO_TOOL_EXE, {"sources", "."}, folder.path()).exit_status, 0);
  testing_support::RunLimits limits;
  limits.working_folder = folder.path();
  limits.kill_after_microseconds = 1'500'000;
  const testing_support::ProgramRun run = testing_support::run_program_with(SCENARIO_TOOL_EXE, {"serve", kLine, kTrain}, limits);
  EXPECT_NE(run.standard_error.find("scenario_tool serve: serving http://127.0.0.1:"), std::string::npos)
      << run.standard_error;
}

// Standard output closed (>&-) or a pipe nobody reads (serve ... | true):
// the server says so once on standard error, gives its address there and
// goes on serving; before, the broken pipe ended it by SIGPIPE in silence.
TEST(ServeHostile, StandardOutputClosedOrBrokenIsToldAndTheServerGoesOn) {
  TempDir folder;
  ASSERT_EQ(testing_support::run_program(SCENARIO_TOOL_EXE, {"sources", "."}, folder.path()).exit_status, 0);
  for (const auto output : {serve_test::StandardOutput::kClosed, serve_test::StandardOutput::kBrokenPipe}) {
    SCOPED_TRACE(output == serve_test::StandardOutput::kClosed ? "closed" : "broken pipe");
    ServerProcess server({"serve", kLine, kTrain}, folder.path(), output);
    ASSERT_GT(server.port(), 0) << server.first_line();
    EXPECT_NE(server.first_line().find("scenario_tool serve: standard output is closed or a broken pipe; going on "
                                       "with standard error alone\n"),
              std::string::npos)
        << server.first_line();
    EXPECT_EQ(server.get("/api/scenario").status, 200);
    EXPECT_EQ(server.stop(SIGTERM), 0);
  }
}

TEST(ServeUsage, RefusesWhatItCannotServe) {
  TempDir folder;
  ASSERT_EQ(testing_support::run_program(SCENARIO_TOOL_EXE, {"sources", "."}, folder.path()).exit_status, 0);
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"serve", kLine, kTrain, "--port", "70000"}, 64, "not a port number"},
      {{"serve", "line.txt", kTrain}, 64, "--scenario-id"},
      {{"serve", kLine, kTrain, "--train-id", ".."}, 64, "--train-id"},
      {{"serve", "no-such-folder/Alvera_Monteluce_linea.txt", kTrain}, 2, "cannot watch the folder"},
  };
  for (const Case& c : cases) {
    const auto run = testing_support::run_program(SCENARIO_TOOL_EXE, c.arguments, folder.path());
    EXPECT_EQ(run.exit_status, c.status) << c.arguments[1];
    EXPECT_NE(run.standard_error.find(c.message), std::string::npos) << run.standard_error;
  }
}

}  // namespace
