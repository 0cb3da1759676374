/*
 * Creates a TCP socket that listens on the loopback address and reports the port it got, and
 * raises the process's soft limit of open files. Each failing step leaves its errno in the result
 * and closes the descriptor.
 */
#include "platform/listen_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace platform {

ListeningSocket listen_on_loopback(int port) {
  ListeningSocket result;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The three calls run in order and stop at the first failure, so errno belongs to that step.
  // getsockname rewrites address, so asking for port 0 gives back the port the system picked.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, SOMAXCONN) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    result.error = errno;
    ::close(fd);
    return result;
  }
  result.fd = fd;
  result.port = ntohs(address.sin_port);
  return result;
}

long raise_open_file_limit(long wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < static_cast<rlim_t>(wanted)) {
    // With a soft limit of 1024, a hard limit of 4096 and wanted 65536, the soft limit becomes
    // 4096. With an unlimited hard limit it becomes wanted.
    const rlim_t raised = limit.rlim_max == RLIM_INFINITY ? static_cast<rlim_t>(wanted)
                                                          : std::min(limit.rlim_max, static_cast<rlim_t>(wanted));
    limit.rlim_cur = raised;
    // After a failed setrlimit the limit is read again, so the returned value is the one in force
    // rather than the one attempted.
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::getrlimit(RLIMIT_NOFILE, &limit);
  }
  return limit.rlim_cur == RLIM_INFINITY ? wanted : static_cast<long>(limit.rlim_cur);
}

}  // namespace platform
