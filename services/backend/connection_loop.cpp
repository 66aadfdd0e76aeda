#include "services/backend/connection_loop.h"

#include <sys/resource.h>

#include <boost/asio/post.hpp>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <thread>
#include <vector>

namespace backend {

namespace {

using boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using ErrorCode = boost::system::error_code;

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// How long the loop waits before accepting again when the process has no descriptor to spare.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
// How often the loop looks for waits whose time is up.
constexpr auto kSweepInterval = std::chrono::milliseconds(50);
// Descriptors kept back from the connections for the database, the log and the like.
constexpr size_t kReservedDescriptors = 256;

size_t DescriptorBudget(size_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  size_t open = static_cast<size_t>(limit.rlim_cur);
  size_t budget = open > 2 * kReservedDescriptors ? open - kReservedDescriptors : open / 2;
  return std::min(wanted, budget);
}

void AddressOf(const tcp::endpoint& endpoint, std::string& ip, int& port) {
  ip = endpoint.address().to_string();
  port = endpoint.port();
}

}  // namespace

// One client's connection. Its socket was accepted onto a strand of its own, so its handlers run
// one at a time whichever loop thread runs them.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(ConnectionLoop& loop, tcp::socket socket)
      : loop_(loop), socket_(std::move(socket)), framer_(loop.maxBodyBytes_) {
    ErrorCode ec;
    AddressOf(socket_.remote_endpoint(ec), endpoints_.remoteIp, endpoints_.remotePort);
    AddressOf(socket_.local_endpoint(ec), endpoints_.localIp, endpoints_.localPort);
  }

  void Start() {
    ErrorCode ec;
    socket_.non_blocking(true, ec);
    // Replies go out in one write, but a client's delayed ACK would still add ~40 ms without it.
    socket_.set_option(tcp::no_delay(true), ec);
    if (ec) return Close();
    deadline_ = Clock::now() + loop_.limits_.idle;
    AwaitReadable();
  }

  tcp::socket::executor_type Executor() { return socket_.get_executor(); }

  // On the connection's strand: a stopping loop lets go of a connection with no request being
  // served; one being served closes after its reply.
  void StopIfIdle() {
    if (state_ == State::Idle || state_ == State::Reading) Close();
  }

  void Close() {
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    Count(0);
    ++waitId_;
    waitUntil_ = kNever;
    ErrorCode ec;
    socket_.shutdown(tcp::socket::shutdown_both, ec);
    socket_.close(ec);
    loop_.Forget(shared_from_this());
  }

  // When the socket's current wait gives up (for the loop's sweep).
  Clock::rep WaitUntil() const { return waitUntil_.load(std::memory_order_relaxed); }

  // On the strand, from the sweep: ends the current wait if its time is up.
  void Expire() {
    if (waitUntil_.load(std::memory_order_relaxed) > Clock::now().time_since_epoch().count()) return;
    ++waitId_;
    waitUntil_ = kNever;
    ErrorCode ignored;
    socket_.cancel(ignored);
    OnTimeout();
  }

 private:
  enum class State { Idle, Reading, Serving, Writing, Closed };
  static constexpr Clock::rep kNever = Clock::time_point::max().time_since_epoch().count();

  // Waits for the socket, for at most the current deadline and the stall limit. The loop's sweep
  // ends a wait whose time is up, so no timer is armed and cancelled for every request.
  void Await(tcp::socket::wait_type type, void (Connection::*then)()) {
    unsigned id = ++waitId_;
    waitUntil_ = std::min(deadline_, Clock::now() + loop_.limits_.stall).time_since_epoch().count();
    socket_.async_wait(type, [self = shared_from_this(), id, then](const ErrorCode& ec) {
      if (id != self->waitId_) return;
      self->waitUntil_ = kNever;
      if (ec) return self->Close();
      ++self->waitId_;
      ((*self).*then)();
    });
  }

  // Only the bytes of a request still being read count towards the loop's budget.
  void Count(size_t bytes) {
    loop_.buffered_ += bytes;
    loop_.buffered_ -= counted_;
    counted_ = bytes;
  }

  void AwaitReadable() { Await(tcp::socket::wait_read, &Connection::Read); }

  void Read() {
    // On the stack: an idle connection holds no read buffer of its own.
    std::array<char, 16 * 1024> buffer;
    ErrorCode ec;
    size_t n = socket_.read_some(boost::asio::buffer(buffer), ec);
    if (ec == boost::asio::error::would_block) return AwaitReadable();
    if (ec) return Close();
    // A client that would take the server past its budget for requests in reading is let go.
    if (!loop_.Reserve(n)) return Close();
    counted_ += n;
    if (state_ == State::Idle) {
      state_ = State::Reading;
      deadline_ = Clock::now() + loop_.limits_.request;
    }
    in_.append(buffer.data(), n);
    Frame();
  }

  void Frame() {
    Framing framing = framer_.Scan(in_);
    if (framing.sendContinue && !SendNow(kContinue)) return Close();
    if (framing.end == RequestEnd::Partial) return AwaitReadable();
    Dispatch(framing.end, framing.size);
  }

  // A few bytes while nothing else is being written: the socket's buffer takes them at once.
  bool SendNow(std::string_view bytes) {
    ErrorCode ec;
    size_t n = socket_.write_some(boost::asio::buffer(bytes.data(), bytes.size()), ec);
    return !ec && n == bytes.size();
  }

  void OnTimeout() {
    switch (state_) {
      case State::Idle: return Close();
      // Answered as the request stands, which says why it was cut off.
      case State::Reading: return Dispatch(RequestEnd::TimedOut, in_.size());
      default: return Close();
    }
  }

  void Dispatch(RequestEnd end, size_t size) {
    state_ = State::Serving;
    Count(0);
    std::string request;
    // Bytes after a request that was cut short belong to nothing: the connection closes after it.
    if (end == RequestEnd::Complete) {
      request = in_.substr(0, size);
      in_.erase(0, size);
    } else {
      request.swap(in_);
    }
    framer_.Reset();
    bool last = served_ + 1 >= loop_.limits_.requestsPerConnection || loop_.stopping_;
    // Served on this loop thread, which is thus away from the loop until the reply is made; the
    // other threads go on reading meanwhile.
    GuardedServer::Served served;
    try {
      served = loop_.serve_(request, end, last, endpoints_);
    } catch (const std::exception&) {
      served = {};  // nothing sensible to answer: the connection closes
    }
    OnServed(std::move(served));
  }

  void OnServed(GuardedServer::Served served) {
    ++served_;
    out_ = std::move(served.reply);
    written_ = 0;
    closeAfterWrite_ = !served.keepOpen || loop_.stopping_;
    state_ = State::Writing;
    deadline_ = Clock::time_point::max();
    Write();
  }

  void Write() {
    while (written_ < out_.size()) {
      ErrorCode ec;
      size_t n = socket_.write_some(boost::asio::buffer(out_.data() + written_, out_.size() - written_), ec);
      if (ec == boost::asio::error::would_block) return Await(tcp::socket::wait_write, &Connection::Write);
      if (ec) return Close();
      written_ += n;
    }
    out_.clear();
    if (closeAfterWrite_) return Close();
    // Pipelined bytes already here start the next request, and its deadline, at once; posted,
    // so that a long pipeline does not nest one request's handling inside the last one's.
    if (!in_.empty()) {
      Count(in_.size());
      state_ = State::Reading;
      deadline_ = Clock::now() + loop_.limits_.request;
      boost::asio::post(socket_.get_executor(), [self = shared_from_this()] {
        if (self->state_ == State::Reading) self->Frame();
      });
      return;
    }
    state_ = State::Idle;
    deadline_ = Clock::now() + loop_.limits_.idle;
    AwaitReadable();
  }

  ConnectionLoop& loop_;
  tcp::socket socket_;
  Endpoints endpoints_;
  RequestFramer framer_;
  std::string in_;   // bytes read and not yet served
  std::string out_;  // the reply being written
  size_t written_ = 0;
  size_t counted_ = 0;
  bool closeAfterWrite_ = false;
  size_t served_ = 0;
  State state_ = State::Idle;
  Clock::time_point deadline_;
  // Tells a wait's completion from one that the sweep already ended.
  unsigned waitId_ = 0;
  std::atomic<Clock::rep> waitUntil_{kNever};
};

ConnectionLoop::ConnectionLoop(ConnectionLimits limits, size_t maxBodyBytes, size_t threads, Serve serve,
                               std::string refusal)
    : limits_(limits),
      maxBodyBytes_(maxBodyBytes),
      maxConnections_(limits.connections),
      threads_(std::max<size_t>(threads, 1)),
      serve_(std::move(serve)),
      refusal_(std::move(refusal)),
      acceptStrand_(boost::asio::make_strand(io_)),
      acceptor_(acceptStrand_),
      pause_(acceptStrand_),
      sweep_(acceptStrand_) {}

ConnectionLoop::~ConnectionLoop() {
  io_.stop();
  // No loop thread runs now. Sockets go before the loop they belong to.
  std::vector<std::shared_ptr<Connection>> open(connections_.begin(), connections_.end());
  for (const auto& connection : open) connection->Close();
}

int ConnectionLoop::Listen(const std::string& host, int port) {
  tcp::resolver resolver(io_);
  ErrorCode ec;
  auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  for (const auto& entry : found) {
    tcp::acceptor acceptor(acceptStrand_);
    acceptor.open(entry.endpoint().protocol(), ec);
    if (ec) continue;
    // Takes over a port that an earlier run left in TIME_WAIT. Unlike SO_REUSEPORT it never lets
    // two live listeners share one port, which would split the clients between two databases.
    acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(entry.endpoint(), ec);
    if (!ec) acceptor.listen(tcp::socket::max_listen_connections, ec);
    if (ec) continue;
    acceptor_ = std::move(acceptor);
    break;
  }
  if (!acceptor_.is_open()) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  // Each connection is a descriptor; past the process's limit accept would only fail.
  maxConnections_ = DescriptorBudget(limits_.connections);
  boost::asio::post(acceptStrand_, [this] {
    Accept();
    Sweep();
  });
  return acceptor_.local_endpoint().port();
}

void ConnectionLoop::Run() {
  std::vector<std::thread> others;
  for (size_t i = 1; i < threads_; ++i) others.emplace_back([this] { io_.run(); });
  io_.run();
  for (auto& thread : others) thread.join();
}

void ConnectionLoop::Stop() {
  boost::asio::post(acceptStrand_, [this] { BeginStop(); });
}

void ConnectionLoop::Accept() {
  // Each connection on a strand of its own: its handlers never run two at a time.
  acceptor_.async_accept(boost::asio::make_strand(io_), [this](const ErrorCode& ec, tcp::socket socket) {
    if (stopping_ || ec == boost::asio::error::operation_aborted) return;
    if (ec && ec != boost::asio::error::connection_aborted) {
      // Out of descriptors (or memory): the pending client stays in the backlog meanwhile.
      pause_.expires_after(kAcceptPause);
      pause_.async_wait([this](const ErrorCode& waited) {
        if (!waited && !stopping_) Accept();
      });
      return;
    }
    if (!ec) {
      std::unique_lock lock(mutex_);
      if (connections_.size() >= maxConnections_) {
        lock.unlock();
        Refuse(std::move(socket));
      } else {
        auto connection = std::make_shared<Connection>(*this, std::move(socket));
        connections_.insert(connection);
        lock.unlock();
        boost::asio::post(connection->Executor(), [connection] { connection->Start(); });
      }
    }
    Accept();
  });
}

// Deadlines are kept to within a sweep; they are seconds long.
void ConnectionLoop::Sweep() {
  sweep_.expires_after(kSweepInterval);
  sweep_.async_wait([this](const ErrorCode& ec) {
    if (ec) return;
    Clock::rep now = Clock::now().time_since_epoch().count();
    {
      std::lock_guard lock(mutex_);
      for (const auto& connection : connections_) {
        if (connection->WaitUntil() <= now) {
          boost::asio::post(connection->Executor(), [connection] { connection->Expire(); });
        }
      }
    }
    Sweep();
  });
}

// Better a clear "service unavailable" than a connection that hangs in the backlog.
void ConnectionLoop::Refuse(tcp::socket socket) {
  ErrorCode ec;
  socket.non_blocking(true, ec);
  socket.write_some(boost::asio::buffer(refusal_), ec);
  socket.shutdown(tcp::socket::shutdown_both, ec);
  socket.close(ec);
}

void ConnectionLoop::BeginStop() {
  if (stopping_.exchange(true)) return;
  ErrorCode ec;
  acceptor_.close(ec);
  pause_.cancel();
  std::vector<std::shared_ptr<Connection>> open;
  {
    std::lock_guard lock(mutex_);
    if (connections_.empty()) return io_.stop();
    open.assign(connections_.begin(), connections_.end());
  }
  for (const auto& connection : open) {
    boost::asio::post(connection->Executor(), [connection] { connection->StopIfIdle(); });
  }
  // The requests being served answer and close; one that cannot finish its reply in time is cut.
  pause_.expires_after(limits_.stall);
  pause_.async_wait([this](const ErrorCode&) { io_.stop(); });
}

bool ConnectionLoop::Reserve(size_t bytes) {
  size_t now = buffered_.load();
  do {
    if (now + bytes > limits_.bufferedBytes) return false;
  } while (!buffered_.compare_exchange_weak(now, now + bytes));
  return true;
}

void ConnectionLoop::Forget(const std::shared_ptr<Connection>& connection) {
  std::lock_guard lock(mutex_);
  connections_.erase(connection);
  if (stopping_ && connections_.empty()) io_.stop();
}

}  // namespace backend
