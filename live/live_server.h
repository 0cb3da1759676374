#pragma once
// The HTTP side of `scenario_tool serve`: the page, the compiled scenario
// and the event stream that tells open pages of each revision.
//
// One thread serves every connection from an event loop (libmicrohttpd,
// turned by a poll() loop of our own): a slow or idle client holds a socket
// and a little memory, never a thread, so open pages and slow clients
// cannot lock out other requests. An event stream with nothing to say is
// suspended, taken out of the loop, until a new revision or its keep-alive
// comment is due.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "live/live_scenario.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace tools {

// What a page may ask for. Anything else is not there: no path is ever
// looked up on disk.
enum class LiveResource { kPage, kScenario, kEvents, kNone };

// A request as far as the routes care, and the answer the routes give.
struct LiveRequest {
  std::string_view method;
  std::string_view path;  // without the query
  std::string_view host;  // the Host header; empty when there is none
};
struct LiveRoute {
  int status = 404;
  LiveResource resource = LiveResource::kNone;
  std::string text;  // the body of an answer that is no resource
};

// The routes: the three resources, to GET (or HEAD) only, and only to a
// Host naming this server (a page elsewhere that reaches it through a name
// of its own, DNS rebinding, is refused).
LiveRoute route_live_request(const LiveRequest& request, int port);

struct LiveServerLimits {
  // Connections at once, streams included; past it new ones are closed at
  // once. The library hands the loop its sockets as select() sets, which
  // hold descriptors below 1024: the limit leaves room for the server's own.
  std::size_t connections = 1000;
  // Event streams at once; past it a stream is told 503, try again later.
  std::size_t streams = 512;
  // An idle event stream gets a comment this often, so that a closed page
  // is noticed and its place freed.
  std::chrono::milliseconds keep_alive{10000};
  // A connection that moves no byte for this long is closed (a client that
  // never reads its answer, or a keep-alive connection left open).
  unsigned idle_seconds = 30;
  // Memory of one connection: the request's headers and the answer being
  // sent. A request whose headers do not fit is answered 431.
  std::size_t connection_memory = 16 * 1024;
};

class LiveServer {
 public:
  // Serves on listen_socket (which the server then owns) from a thread of
  // its own. port is the one the Host header must name. Null, with
  // `error` set, when the server cannot start.
  static std::unique_ptr<LiveServer> start(LiveScenario& live, int listen_socket, int port,
                                           const LiveServerLimits& limits, std::string& error);
  // Without a socket or thread: the caller hands it connected sockets and
  // turns the loop itself (the fuzz target does).
  static std::unique_ptr<LiveServer> start_unthreaded(LiveScenario& live, int port, const LiveServerLimits& limits);

  ~LiveServer();
  LiveServer(const LiveServer&) = delete;
  LiveServer& operator=(const LiveServer&) = delete;

  // For the unthreaded server: serve one more connected socket (owned by
  // the server from then on), and run the loop once without waiting.
  bool add_connection(int fd);
  void run_once();

  // Ends every event stream and closes every connection; returns once the
  // server's threads have ended.
  void stop();

  std::size_t open_streams() const;

 private:
  struct EventStream;
  LiveServer(LiveScenario& live, int port, const LiveServerLimits& limits);
  bool start_daemon(int listen_socket, bool threaded);
  void announce();  // the announcer thread
  void serve_loop();  // the server thread: every connection's work
  void wake_loop();   // ends the loop's wait, for a resumed stream or the stop
  void resume_all_locked();
  void end_streams_of_closed_pages_locked();

  // The library's callbacks, defined with the library's types beside them.
  struct Callbacks;
  friend struct Callbacks;

  LiveScenario& live_;
  const int port_;
  const LiveServerLimits limits_;
  MHD_Daemon* daemon_ = nullptr;
  std::thread announcer_;
  std::thread loop_;
  int wake_fd_ = -1;  // an eventfd the loop waits on beside the sockets
  std::atomic<bool> loop_ending_{false};

  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::size_t streams_ = 0;
  std::uint64_t keep_alive_tick_ = 0;
  std::vector<EventStream*> suspended_;
};

}  // namespace tools
