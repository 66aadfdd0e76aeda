#include "services/backend/guarded_server.h"

#include <algorithm>

namespace backend {

namespace {

// A loop thread runs one request from start to finish, so per-request state can live here.
thread_local bool closeAfterReply = false;
thread_local RequestEnd requestEnd = RequestEnd::Complete;

// One request's bytes in, its reply out. The input ends where the request does: read() then
// answers 0, which httplib takes as the end of the stream, so it never reads into the next
// request's bytes and never waits.
class BufferedStream : public httplib::Stream {
 public:
  BufferedStream(std::string_view input, const Endpoints& endpoints) : input_(input), endpoints_(endpoints) {}

  bool is_readable() const override { return !input_.empty(); }
  bool is_writable() const override { return true; }

  ssize_t read(char* ptr, size_t size) override {
    size_t n = std::min(size, input_.size());
    std::copy_n(input_.data(), n, ptr);
    input_.remove_prefix(n);
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    output_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = endpoints_.remoteIp;
    port = endpoints_.remotePort;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = endpoints_.localIp;
    port = endpoints_.localPort;
  }
  socket_t socket() const override { return INVALID_SOCKET; }

  std::string TakeOutput() { return std::move(output_); }

 private:
  std::string_view input_;
  const Endpoints& endpoints_;
  std::string output_;
};

}  // namespace

void GuardedServer::CloseAfterReply(httplib::Response& res) {
  closeAfterReply = true;
  res.set_header("Connection", "close");
}

RequestEnd GuardedServer::CurrentRequestEnd() { return requestEnd; }

GuardedServer::Served GuardedServer::Serve(std::string_view request, RequestEnd end, bool last,
                                           const Endpoints& endpoints) {
  BufferedStream stream(request, endpoints);
  closeAfterReply = false;
  requestEnd = end;
  // After a request that was cut short nothing says where the next one would start.
  bool whole = end == RequestEnd::Complete;
  bool closed = false;
  bool ok = process_request(stream, last || !whole, closed, [&](httplib::Request& req) {
    // Replies are whole records: a range must never cut one into a partial answer.
    req.headers.erase("Range");
    req.ranges.clear();
    // The body has already been read whole; a "100 Continue" now would only confuse the client.
    req.headers.erase("Expect");
  });
  return {stream.TakeOutput(), ok && whole && !last && !closed && !closeAfterReply};
}

}  // namespace backend
