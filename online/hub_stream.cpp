#include "online/hub_stream.h"

#include <chrono>
#include <utility>
#include <vector>

namespace ServiceDefinition {

std::string BytesOf(const grpc::ByteBuffer& buffer) {
  std::vector<grpc::Slice> slices;
  std::string bytes;
  if (!buffer.Dump(&slices).ok()) return bytes;
  bytes.reserve(buffer.Length());
  for (const auto& slice : slices) bytes.append(reinterpret_cast<const char*>(slice.begin()), slice.size());
  return bytes;
}

grpc::ByteBuffer BufferOf(const std::string& bytes) {
  grpc::Slice slice(bytes);
  return grpc::ByteBuffer(&slice, 1);
}

std::shared_ptr<HubStream> HubStream::Start(const std::shared_ptr<grpc::ChannelInterface>& channel,
                                            const std::string& method, Handlers handlers) {
  auto stream = std::make_shared<HubStream>();
  {
    // The reactions run on gRPC's threads and take the mutex before they read these.
    std::lock_guard lock(stream->mutex_);
    stream->handlers_ = std::move(handlers);
    stream->self_ = stream;
  }
  grpc::GenericStub stub(channel);
  stub.PrepareBidiStreamingCall(&stream->context_, method, grpc::StubOptions(), stream.get());
  stream->StartRead(&stream->incoming_);
  stream->StartCall();
  return stream;
}

// gRPC may run a reaction inline at the end of the call that started an operation, so no
// operation is started while the mutex is held.
bool HubStream::Write(std::string bytes, std::function<void(bool)> onWritten) {
  bool start = false;
  {
    std::lock_guard lock(mutex_);
    if (closing_ || ended_) return false;
    queue_.push_back(Outgoing{BufferOf(bytes), std::move(onWritten)});
    if (!writing_) {
      writing_ = true;
      start = true;
    }
  }
  if (start) StartHeadWrite();
  return true;
}

// Starts the write at the head of the queue; only whoever set writing_ (or the reaction of the
// write before) gets here.
void HubStream::StartHeadWrite() {
  grpc::ByteBuffer* head;
  {
    std::lock_guard lock(mutex_);
    // push_back on a deque leaves references to its elements valid, so this pointer still holds
    // after the unlock while other writes queue up.
    head = &queue_.front().buffer;
  }
  StartWrite(head);
}

void HubStream::OnWriteDone(bool ok) {
  std::function<void(bool)> written;
  std::deque<Outgoing> failed;
  bool next = false;
  bool writesDone = false;
  {
    std::lock_guard lock(mutex_);
    written = std::move(queue_.front().onWritten);
    queue_.pop_front();
    if (!ok) {
      ended_ = true;
      FailQueuedLocked(failed);
      writing_ = false;
    } else if (!queue_.empty()) {
      // writing_ stays true, so a Write made from onWritten below only queues and starts no second
      // write.
      next = true;
    } else {
      writing_ = false;
      // If Close comes with two messages queued, the first completion starts the second, and the
      // second finds the queue empty and half-closes.
      if (closing_ && !writesDone_ && !ended_) writesDone = writesDone_ = true;
    }
  }
  if (written) written(ok);
  for (auto& out : failed)
    if (out.onWritten) out.onWritten(false);
  if (next) StartHeadWrite();
  if (writesDone) StartWritesDone();
}

void HubStream::FailQueuedLocked(std::deque<Outgoing>& failed) {
  failed.swap(queue_);
}

const HubStream::Handlers& HubStream::HandlersSet() {
  // Set once, before the call started; the lock orders that setting before this reaction.
  std::lock_guard lock(mutex_);
  return handlers_;
}

namespace {

// What the close cap's alarm needs of the stream. The alarm's callback runs on gRPC's thread, so
// the stream it may cancel is handed over under a lock of its own; the callback holds only this
// pointer and frees it, as gRPC runs it exactly once (fired or not).
struct CloseCap {
  std::mutex mutex;
  std::weak_ptr<HubStream> stream;
};

}  // namespace

void HubStream::Close(std::chrono::milliseconds cap) {
  bool writesDone = false;
  {
    std::lock_guard lock(mutex_);
    if (closing_ || ended_) return;
    closing_ = true;
    if (!writing_) writesDone = writesDone_ = true;
  }
  if (writesDone) StartWritesDone();
  auto* target = new CloseCap;
  {
    std::lock_guard lock(target->mutex);
    target->stream = weak_from_this();
  }
  closeCap_.Set(std::chrono::system_clock::now() + cap, [target](bool fired) {
    std::unique_ptr<CloseCap> owned(target);
    std::shared_ptr<HubStream> stream;
    {
      std::lock_guard lock(owned->mutex);
      stream = owned->stream.lock();
      owned->stream.reset();
    }
    if (fired && stream) stream->Cancel();
  });
}

void HubStream::Cancel() { context_.TryCancel(); }

void HubStream::OnWritesDoneDone(bool) {}

void HubStream::OnReadDone(bool ok) {
  if (!ok) {
    std::lock_guard lock(mutex_);
    ended_ = true;
    return;
  }
  std::string bytes = BytesOf(incoming_);
  const Handlers& handlers = HandlersSet();
  if (handlers.onMessage) handlers.onMessage(std::move(bytes));
  StartRead(&incoming_);
}

void HubStream::OnDone(const grpc::Status& status) {
  std::deque<Outgoing> failed;
  // gRPC touches the reactor no more after OnDone, so the stream may go with the last holder.
  std::shared_ptr<HubStream> keep;
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    FailQueuedLocked(failed);
    keep = std::move(self_);
  }
  for (auto& out : failed)
    if (out.onWritten) out.onWritten(false);
  if (handlers_.onDone) handlers_.onDone(status);
}

}  // namespace ServiceDefinition
