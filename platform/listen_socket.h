#pragma once
// A TCP socket listening on the loopback interface, made here rather than
// by an HTTP library so that the server decides how a port in use is met
// and how long the queue of waiting connections is.

#include <string>

namespace platform {

struct ListeningSocket {
  int fd = -1;     // -1 when the port cannot be listened on
  int port = 0;    // the port listened on (the one the system chose for 0)
  int error = 0;   // errno of the step that failed
};

// Listens on 127.0.0.1:port (0: a free port the system chooses), with
// address reuse only (a port another process listens on is refused with
// EADDRINUSE rather than shared), the system's longest queue, non-blocking
// and closed on exec.
ListeningSocket listen_on_loopback(int port);

// Raises the soft limit of open files towards `wanted` (never above the
// hard limit); returns the soft limit then.
long raise_open_file_limit(long wanted);

}  // namespace platform
