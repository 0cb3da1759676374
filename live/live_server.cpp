#include "live/live_server.h"

#include <microhttpd.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "live/viewer_page.h"

namespace tools {

namespace {

constexpr const char* kLoopback = "127.0.0.1";

bool host_allowed(std::string_view host, int port) {
  const std::string suffix = ":" + std::to_string(port);
  return host == kLoopback + suffix || host == "localhost" + suffix;
}

LiveRoute text_route(int status, std::string text) { return {status, LiveResource::kNone, std::move(text)}; }

}  // namespace

LiveRoute route_live_request(const LiveRequest& request, int port) {
  if (!host_allowed(request.host, port)) {
    return text_route(403, "403 this server answers only to 127.0.0.1:" + std::to_string(port) +
                               " and localhost:" + std::to_string(port));
  }
  if (request.method == "GET" || request.method == "HEAD") {
    if (request.path == "/") return {200, LiveResource::kPage, {}};
    if (request.path == "/api/scenario") return {200, LiveResource::kScenario, {}};
    if (request.path == "/api/events") return {200, LiveResource::kEvents, {}};
  }
  return text_route(404, "404 not found");
}

// One open event stream: what it has told its page, and the message being sent.
struct LiveServer::EventStream {
  LiveServer* server = nullptr;
  MHD_Connection* connection = nullptr;
  std::uint64_t seen_revision = 0;
  std::uint64_t seen_tick = 0;
  bool page_gone = false;  // the page closed its side while the stream waited
  std::string message;
  std::size_t sent = 0;
};

struct LiveServer::Callbacks {
  static MHD_Result on_request(void* cls, MHD_Connection* connection, const char* url, const char* method,
                               const char* /*version*/, const char* /*upload_data*/, std::size_t* upload_data_size,
                               void** request_state) {
    auto& server = *static_cast<LiveServer*>(cls);
    // The library calls once when the headers are in, then with each piece
    // of a body, then once more when the request is whole. The answer waits
    // for that last call: answered earlier, the connection could not be
    // kept open for the next request. No route takes a body, so its pieces
    // are dropped as they come.
    static int headers_read = 0;
    if (*request_state == nullptr) {
      *request_state = &headers_read;
      return MHD_YES;
    }
    if (*upload_data_size != 0) {
      *upload_data_size = 0;
      return MHD_YES;
    }

    const char* host = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST);
    const LiveRoute route =
        route_live_request({method ? method : "", url ? url : "", host ? host : ""}, server.port_);
    switch (route.resource) {
      case LiveResource::kPage: {
        const std::string_view page = viewer_page();
        MHD_Response* response = MHD_create_response_from_buffer(page.size(), const_cast<char*>(page.data()),
                                                                 MHD_RESPMEM_PERSISTENT);
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/html; charset=utf-8");
        MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
        // The page is whole in itself: it may load nothing from anywhere.
        MHD_add_response_header(response, "Content-Security-Policy",
                                "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                                "connect-src 'self'; img-src data:; base-uri 'none'; form-action 'none'");
        return queue(connection, 200, response);
      }
      case LiveResource::kScenario: {
        // The answer points into the snapshot's text, which it keeps alive
        // until it is sent: a client that reads slowly costs no copy.
        auto* payload = new std::shared_ptr<const std::string>(server.live_.current().payload);
        if (!*payload) *payload = std::make_shared<const std::string>("{}");
        MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
            (*payload)->size(), const_cast<char*>((*payload)->data()),
            [](void* held) { delete static_cast<std::shared_ptr<const std::string>*>(held); }, payload);
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json; charset=utf-8");
        MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
        return queue(connection, 200, response);
      }
      case LiveResource::kEvents:
        return open_stream(server, connection);
      case LiveResource::kNone:
        break;
    }
    return queue_text(connection, route.status, route.text);
  }

  static MHD_Result open_stream(LiveServer& server, MHD_Connection* connection) {
    auto stream = std::make_unique<EventStream>();
    {
      std::lock_guard lock(server.mutex_);
      // Past the cap a page is told to try again later.
      if (server.stopping_ || server.streams_ >= server.limits_.streams) {
        return queue_text(connection, 503,
                          "503 too many open views of this scenario (" + std::to_string(server.limits_.streams) +
                              "); close a tab or window",
                          "5");
      }
      ++server.streams_;
      stream->seen_tick = server.keep_alive_tick_;
    }
    stream->server = &server;
    stream->connection = connection;
    MHD_Response* response =
        MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, 1024, &read_events, stream.release(), &free_events);
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/event-stream");
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    return queue(connection, 200, response);
  }

  // The next bytes of an event stream: a revision the page has not heard
  // of, else a keep-alive comment when one is due, else nothing for now:
  // the stream is suspended until the announcer resumes it.
  static ssize_t read_events(void* cls, std::uint64_t /*position*/, char* buffer, std::size_t size) {
    auto& stream = *static_cast<EventStream*>(cls);
    LiveServer& server = *stream.server;
    if (stream.sent == stream.message.size()) {
      std::lock_guard lock(server.mutex_);
      if (stream.page_gone) return MHD_CONTENT_READER_END_WITH_ERROR;
      if (server.stopping_ || server.live_.stopped()) return MHD_CONTENT_READER_END_OF_STREAM;
      const std::uint64_t revision = server.live_.current().revision;
      if (revision > stream.seen_revision) {
        stream.seen_revision = revision;
        stream.message = "event: revision\ndata: {\"revision\": " + std::to_string(revision) + "}\n\n";
      } else if (server.keep_alive_tick_ > stream.seen_tick) {
        stream.seen_tick = server.keep_alive_tick_;
        stream.message = ": still here\n\n";
      } else {
        server.suspended_.push_back(&stream);
        MHD_suspend_connection(stream.connection);
        return 0;
      }
      stream.sent = 0;
    }
    const std::size_t n = std::min(size, stream.message.size() - stream.sent);
    std::memcpy(buffer, stream.message.data() + stream.sent, n);
    stream.sent += n;
    return static_cast<ssize_t>(n);
  }

  // The stream has ended, however it ended: its place is free again.
  static void free_events(void* cls) {
    auto* stream = static_cast<EventStream*>(cls);
    {
      std::lock_guard lock(stream->server->mutex_);
      --stream->server->streams_;
    }
    delete stream;
  }

  static MHD_Result queue(MHD_Connection* connection, unsigned status, MHD_Response* response) {
    if (response == nullptr) return MHD_NO;
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return queued;
  }

  static MHD_Result queue_text(MHD_Connection* connection, unsigned status, const std::string& text,
                               const char* retry_after = nullptr) {
    const std::string body = text + "\n";
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    if (response == nullptr) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain; charset=utf-8");
    if (retry_after) MHD_add_response_header(response, MHD_HTTP_HEADER_RETRY_AFTER, retry_after);
    return queue(connection, status, response);
  }
};

LiveServer::LiveServer(LiveScenario& live, int port, const LiveServerLimits& limits)
    : live_(live), port_(port), limits_(limits) {}

std::unique_ptr<LiveServer> LiveServer::start(LiveScenario& live, int listen_socket, int port,
                                              const LiveServerLimits& limits, std::string& error) {
  std::unique_ptr<LiveServer> server(new LiveServer(live, port, limits));
  if (!server->start_daemon(listen_socket, true)) {
    error = "the HTTP server did not start";
    ::close(listen_socket);
    return nullptr;
  }
  server->announcer_ = std::thread([raw = server.get()] { raw->announce(); });
  return server;
}

std::unique_ptr<LiveServer> LiveServer::start_unthreaded(LiveScenario& live, int port,
                                                         const LiveServerLimits& limits) {
  std::unique_ptr<LiveServer> server(new LiveServer(live, port, limits));
  if (!server->start_daemon(-1, false)) return nullptr;
  return server;
}

bool LiveServer::start_daemon(int listen_socket, bool threaded) {
  // The library runs without a thread of its own: the server thread turns
  // it (serve_loop). With its own thread, a request that the library
  // answers with an error itself (headers over the limit, a malformed
  // request line) while the daemon was being stopped made it build the
  // headers of an answer it had not kept, and crash. Turned from outside,
  // the library does no work once the loop has ended and the daemon is
  // stopped.
  const unsigned flags = threaded ? MHD_ALLOW_SUSPEND_RESUME : MHD_USE_NO_LISTEN_SOCKET | MHD_ALLOW_SUSPEND_RESUME;
  const auto connections = static_cast<unsigned>(limits_.connections);
  const auto memory = static_cast<std::size_t>(limits_.connection_memory);
  if (threaded) {
    wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd_ < 0) return false;
    daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, &Callbacks::on_request, this, MHD_OPTION_LISTEN_SOCKET,
                               listen_socket, MHD_OPTION_CONNECTION_LIMIT, connections,
                               MHD_OPTION_CONNECTION_TIMEOUT, limits_.idle_seconds,
                               MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory, MHD_OPTION_END);
    if (daemon_ != nullptr) loop_ = std::thread([this] { serve_loop(); });
  } else {
    daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, &Callbacks::on_request, this,
                               MHD_OPTION_CONNECTION_LIMIT, connections, MHD_OPTION_CONNECTION_TIMEOUT,
                               limits_.idle_seconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory, MHD_OPTION_END);
  }
  return daemon_ != nullptr;
}

// The library says which sockets it waits on as select() sets; they are
// waited on with poll(), beside the wake descriptor, and what poll() saw is
// handed back as sets. poll(), not epoll: over epoll's edge-triggered
// events this version of the library missed a client's end that came while
// a long answer was being sent, and held the connection until its idle
// timeout.
void LiveServer::serve_loop() {
  // The longest wait when nothing happens; the library's own timeouts
  // (an idle connection's) shorten it.
  constexpr std::uint64_t kLongestWaitMs = 1000;
  std::vector<pollfd> waits;
  while (!loop_ending_.load()) {
    fd_set read_set, write_set, except_set;
    FD_ZERO(&read_set);
    FD_ZERO(&write_set);
    FD_ZERO(&except_set);
    MHD_socket highest = -1;
    if (MHD_get_fdset(daemon_, &read_set, &write_set, &except_set, &highest) != MHD_YES) highest = -1;
    MHD_UNSIGNED_LONG_LONG timeout = kLongestWaitMs;
    if (MHD_get_timeout(daemon_, &timeout) != MHD_YES || timeout > kLongestWaitMs) timeout = kLongestWaitMs;
    waits.clear();
    waits.push_back({wake_fd_, POLLIN, 0});
    for (int fd = 0; fd <= highest; ++fd) {
      short events = 0;
      if (FD_ISSET(fd, &read_set)) events |= POLLIN;
      if (FD_ISSET(fd, &write_set)) events |= POLLOUT;
      if (events != 0 || FD_ISSET(fd, &except_set)) waits.push_back({fd, events, 0});
    }
    if (::poll(waits.data(), waits.size(), static_cast<int>(timeout)) < 0) {
      // Nothing seen; a poll that fails for want of memory is tried again
      // a little later rather than at once.
      for (pollfd& wait : waits) wait.revents = 0;
      if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if ((waits[0].revents & POLLIN) != 0) {
      // The wakes are counted; reading the count clears it.
      std::uint64_t wakes = 0;
      [[maybe_unused]] const auto read = ::read(wake_fd_, &wakes, sizeof wakes);
    }
    FD_ZERO(&read_set);
    FD_ZERO(&write_set);
    FD_ZERO(&except_set);
    for (std::size_t i = 1; i < waits.size(); ++i) {
      const short seen = waits[i].revents;
      // An error or hang-up is read or written into, so that the library
      // finds the end itself.
      if ((seen & (POLLIN | POLLHUP | POLLERR)) != 0) FD_SET(waits[i].fd, &read_set);
      if ((seen & (POLLOUT | POLLHUP | POLLERR)) != 0) FD_SET(waits[i].fd, &write_set);
    }
    MHD_run_from_select(daemon_, &read_set, &write_set, &except_set);
  }
}

void LiveServer::wake_loop() {
  if (wake_fd_ < 0) return;
  const std::uint64_t one = 1;
  // A failed write means the counter is already set: the loop wakes anyway.
  [[maybe_unused]] const auto written = ::write(wake_fd_, &one, sizeof one);
}

LiveServer::~LiveServer() { stop(); }

bool LiveServer::add_connection(int fd) {
  sockaddr_storage address{};
  address.ss_family = AF_INET;
  if (daemon_ == nullptr ||
      MHD_add_connection(daemon_, fd, reinterpret_cast<const sockaddr*>(&address), sizeof(sockaddr_in)) != MHD_YES) {
    return false;
  }
  return true;
}

void LiveServer::run_once() {
  if (daemon_) MHD_run(daemon_);
}

std::size_t LiveServer::open_streams() const {
  std::lock_guard lock(mutex_);
  return streams_;
}

void LiveServer::resume_all_locked() {
  for (EventStream* stream : suspended_) MHD_resume_connection(stream->connection);
  if (!suspended_.empty()) wake_loop();
  suspended_.clear();
}

// A suspended stream's socket is out of the library's loop, so a page
// closed meanwhile would hold its place until the next keep-alive comment
// failed (two of them: the first write after the page's close still
// succeeds). The sockets are looked at here instead, and a stream whose
// page has closed its side is resumed to end.
void LiveServer::end_streams_of_closed_pages_locked() {
  if (suspended_.empty()) return;
  std::vector<pollfd> sockets;
  sockets.reserve(suspended_.size());
  for (EventStream* stream : suspended_) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(stream->connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    sockets.push_back({info != nullptr ? info->connect_fd : -1, POLLRDHUP, 0});
  }
  if (::poll(sockets.data(), sockets.size(), 0) <= 0) return;
  std::vector<EventStream*> waiting;
  for (std::size_t i = 0; i < sockets.size(); ++i) {
    EventStream* stream = suspended_[i];
    if ((sockets[i].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
      stream->page_gone = true;
      MHD_resume_connection(stream->connection);
    } else {
      waiting.push_back(stream);
    }
  }
  if (waiting.size() != suspended_.size()) wake_loop();
  suspended_ = std::move(waiting);
}

// Wakes the suspended streams at every new revision and at every
// keep-alive tick. It waits in short slices so that stop() is heard soon
// while the scenario goes on; once the scenario has stopped, it waits for
// stop() alone.
void LiveServer::announce() {
  constexpr std::chrono::milliseconds kSlice{250};
  std::uint64_t seen = live_.current().revision;
  auto next_tick = std::chrono::steady_clock::now() + limits_.keep_alive;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    const auto until_tick = std::chrono::duration_cast<std::chrono::milliseconds>(next_tick - now);
    const auto wait = std::max(std::chrono::milliseconds(1), std::min(kSlice, until_tick));
    const std::uint64_t revision = live_.wait_past(seen, wait);
    std::unique_lock lock(mutex_);
    if (live_.stopped()) {
      // Every stream ends at its next turn; nothing more to announce.
      resume_all_locked();
      stopped_.wait(lock, [this] { return stopping_; });
      return;
    }
    if (stopping_) return;
    bool wake = false;
    if (revision > seen) {
      seen = revision;
      wake = true;
    }
    if (std::chrono::steady_clock::now() >= next_tick) {
      ++keep_alive_tick_;
      next_tick = std::chrono::steady_clock::now() + limits_.keep_alive;
      wake = true;
    }
    if (wake) resume_all_locked();
    else end_streams_of_closed_pages_locked();
  }
}

void LiveServer::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // A suspended connection must be resumed before the loop may end: each
    // stream then finds the server stopping and ends.
    resume_all_locked();
  }
  stopped_.notify_all();
  if (announcer_.joinable()) announcer_.join();
  // The loop ends before the daemon is stopped, so that the library closes
  // the connections with no request being worked on.
  loop_ending_.store(true);
  wake_loop();
  if (loop_.joinable()) loop_.join();
  if (daemon_) {
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
  }
  if (wake_fd_ >= 0) {
    ::close(wake_fd_);
    wake_fd_ = -1;
  }
}

}  // namespace tools
