#include "services/backend/guarded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

namespace backend {

namespace {

using Clock = std::chrono::steady_clock;

thread_local bool closeAfterReply = false;

// Splits a long wait into short ones so that a stopping server is not kept waiting.
constexpr auto kPollSlice = std::chrono::milliseconds(100);

void AddressOf(int sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  int rc = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len)
                : getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  if (rc != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    auto* in = reinterpret_cast<sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    auto* in = reinterpret_cast<sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
    port = ntohs(in->sin6_port);
  }
  ip = text;
}

// One connection's socket with a buffer that lives as long as the connection, so bytes read
// ahead belong to the next request instead of being lost, and with a deadline on every read.
class ConnectionStream : public httplib::Stream {
 public:
  ConnectionStream(int sock, const ConnectionLimits& limits, const httplib::Server& server)
      : sock_(sock), limits_(limits), server_(server) {}

  // Waits up to the idle limit for the first byte of another request.
  bool AwaitRequest() {
    deadline_ = Clock::now() + limits_.idle;
    if (begin_ == end_ && !Fill()) return false;
    deadline_ = Clock::now() + limits_.request;
    return true;
  }

  bool is_readable() const override { return begin_ < end_ || Wait(POLLIN); }
  bool is_writable() const override { return Wait(POLLOUT); }

  ssize_t read(char* ptr, size_t size) override {
    if (begin_ == end_ && !Fill()) return -1;
    size_t n = std::min(size, end_ - begin_);
    std::copy(buffer_.begin() + begin_, buffer_.begin() + begin_ + n, ptr);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    size_t done = 0;
    while (done < size) {
      if (!WaitFor(POLLOUT, Clock::now() + limits_.stall)) return -1;
      ssize_t n = ::send(sock_, ptr + done, size - done, MSG_NOSIGNAL);
      if (n <= 0) return -1;
      done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { AddressOf(sock_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { AddressOf(sock_, false, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  // Reads more bytes into the empty buffer, waiting no longer than the stall limit and the
  // current deadline allow.
  bool Fill() {
    if (!Wait(POLLIN)) return false;
    ssize_t n = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
    if (n <= 0) return false;
    begin_ = 0;
    end_ = static_cast<size_t>(n);
    return true;
  }

  bool Wait(short events) const { return WaitFor(events, std::min(deadline_, Clock::now() + limits_.stall)); }

  bool WaitFor(short events, Clock::time_point until) const {
    while (server_.is_running()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (left.count() <= 0) return false;
      pollfd fd{sock_, events, 0};
      int rc = ::poll(&fd, 1, static_cast<int>(std::min(left, kPollSlice).count()));
      if (rc > 0) return true;
      if (rc < 0 && errno != EINTR) return false;
    }
    return false;
  }

  int sock_;
  const ConnectionLimits& limits_;
  const httplib::Server& server_;
  std::array<char, 16 * 1024> buffer_{};
  size_t begin_ = 0;
  size_t end_ = 0;
  Clock::time_point deadline_ = Clock::time_point::max();
};

}  // namespace

void GuardedServer::CloseAfterReply(httplib::Response& res) {
  closeAfterReply = true;
  res.set_header("Connection", "close");
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  {
    ConnectionStream stream(sock, limits_, *this);
    for (size_t left = limits_.requestsPerConnection; left > 0 && is_running(); --left) {
      if (!stream.AwaitRequest()) break;
      closeAfterReply = false;
      bool closed = false;
      bool ok = process_request(stream, left == 1 || closeAfterReply, closed, [&](httplib::Request& req) {
        stream.get_remote_ip_and_port(req.remote_addr, req.remote_port);
        stream.get_local_ip_and_port(req.local_addr, req.local_port);
        // Replies are whole records: a range must never cut one into a partial answer.
        req.headers.erase("Range");
        req.ranges.clear();
      });
      if (!ok || closed || closeAfterReply) break;
    }
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return true;
}

}  // namespace backend
