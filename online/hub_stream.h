// One duplex gRPC stream of raw byte messages on the client side. gRPC's reactors allow one
// write in flight, so writes queue behind it; reads run in a loop from the start until the
// server ends the stream. Callbacks come on gRPC's threads and must not block.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <grpcpp/alarm.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>

namespace ServiceDefinition {

class HubStream : public grpc::ClientBidiReactor<grpc::ByteBuffer, grpc::ByteBuffer>,
                  public std::enable_shared_from_this<HubStream> {
 public:
  struct Handlers {
    std::function<void(std::string)> onMessage;
    std::function<void(const grpc::Status&)> onDone;
  };

  // How long a closing stream waits for the server to end it before it is cancelled.
  static constexpr std::chrono::milliseconds kDefaultCloseCap{3000};

  // Starts the call on method at once; the stream keeps itself alive until gRPC is done with it.
  static std::shared_ptr<HubStream> Start(const std::shared_ptr<grpc::ChannelInterface>& channel,
                                          const std::string& method, Handlers handlers);

  // Queues one message; false once the stream is closing or ended. onWritten, when given, runs
  // after the message has left (true) or could not be written (false).
  bool Write(std::string bytes, std::function<void(bool)> onWritten = nullptr);
  // Half-closes after the queued writes, then waits for the server, cancelling after the cap.
  void Close(std::chrono::milliseconds cap = kDefaultCloseCap);
  // Ends the stream at once.
  void Cancel();

  void OnReadDone(bool ok) override;
  void OnWriteDone(bool ok) override;
  void OnWritesDoneDone(bool ok) override;
  void OnDone(const grpc::Status& status) override;

  HubStream() = default;

 private:
  struct Outgoing {
    grpc::ByteBuffer buffer;
    std::function<void(bool)> onWritten;
  };
  void StartHeadWrite();
  void FailQueuedLocked(std::deque<Outgoing>& failed);
  const Handlers& HandlersSet();

  Handlers handlers_;
  grpc::ClientContext context_;
  grpc::ByteBuffer incoming_;
  std::mutex mutex_;
  std::deque<Outgoing> queue_;
  bool writing_ = false;
  bool closing_ = false;
  bool writesDone_ = false;
  bool ended_ = false;
  grpc::Alarm closeCap_;
  std::shared_ptr<HubStream> self_;
};

std::string BytesOf(const grpc::ByteBuffer& buffer);
grpc::ByteBuffer BufferOf(const std::string& bytes);

}  // namespace ServiceDefinition
