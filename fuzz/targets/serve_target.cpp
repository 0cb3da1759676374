// The live viewer's server on arbitrary bytes from one client: the bytes go
// through a connected socket into the server's own loop, turned by hand.
// Whatever comes, every answer starts as an HTTP answer, the server answers
// no more than one answer per request it could have read, and no answer is
// larger than the largest thing it serves.

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/targets/fuzz_targets.h"
#include "live/live_scenario.h"
#include "live/live_server.h"
#include "live/viewer_page.h"

namespace fuzz {
namespace {

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
  }
}

constexpr int kPort = 8080;

// One scenario for every input: files that are not there, which the page
// shows as an error, so the payload is a real one.
tools::LiveScenario& scenario() {
  static tools::LiveScenario* live = [] {
    auto* made = new tools::LiveScenario({"/nonexistent/Fuzz_linea.txt", "/nonexistent/Fuzz_T-.txt", "Fuzz", "T", true,
                                          "/nonexistent/Fuzz_linea.txt", "/nonexistent/Fuzz_T-.txt", ""});
    made->recompile();
    return made;
  }();
  return *live;
}

}  // namespace

int serve(const std::uint8_t* data, std::size_t size) {
  tools::LiveScenario& live = scenario();
  tools::LiveServerLimits limits;
  limits.connection_memory = 4096;  // small, so that headers over it are reached too
  const auto server = tools::LiveServer::start_unthreaded(live, kPort, limits);
  check(server != nullptr, "the server starts");
  int ends[2];
  check(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0, "a socket pair");
  const int client = ends[0];
  ::fcntl(client, F_SETFL, O_NONBLOCK);
  check(server->add_connection(ends[1]), "the server takes the connection");

  std::string reply;
  std::size_t sent = 0;
  bool shut = false;
  char buffer[65536];
  for (int turn = 0; turn < 400; ++turn) {
    if (sent < size) {
      const ssize_t n = ::send(client, data + sent, size - sent, MSG_NOSIGNAL);
      if (n > 0) sent += static_cast<std::size_t>(n);
    } else if (!shut) {
      ::shutdown(client, SHUT_WR);
      shut = true;
    }
    server->run_once();
    for (;;) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      reply.append(buffer, static_cast<std::size_t>(n));
    }
    if (shut && turn > 40 && server->open_streams() == 0) break;
  }
  server->stop();
  ::close(client);

  if (!reply.empty()) check(reply.rfind("HTTP/1.", 0) == 0, "an answer starts as an HTTP answer");
  // The shortest request, "GET / HTTP/1.0" and a blank line, is 18 bytes;
  // an answer is at most the largest body with its headers.
  const std::size_t largest = std::max(tools::viewer_page().size(), live.current().payload->size()) + 4096;
  check(reply.size() <= (size / 18 + 1) * largest, "no answer larger than what the server serves");
  return 0;
}

}  // namespace fuzz
