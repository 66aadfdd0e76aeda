#include "services/hub/hub_session.h"

#include "online/hub_stream.h"
#include "services/hub/hub_server.h"

namespace hub {

const HubOptions& HubSession::Options() const { return server_->options_; }

// The reactions run on other threads than this one: what Begin sets is handed over under the
// mutex, which they take before reading it.
std::string HubSession::PeerAddress(const std::string& peer) {
  size_t colon = peer.rfind(':');
  if (colon == std::string::npos || colon + 1 == peer.size()) return peer;
  if (peer.find_first_not_of("0123456789", colon + 1) != std::string::npos) return peer;
  return peer.substr(0, colon);
}

void HubSession::Begin() {
  std::string refusal;
  SessionId id = server_->Register(shared_from_this(), refusal);
  {
    std::lock_guard lock(mutex_);
    self_ = shared_from_this();
    id_ = id;
    if (id == 0) closing_ = finished_ = true;
  }
  if (id == 0) {
    Finish(grpc::Status(grpc::StatusCode::RESOURCE_EXHAUSTED, refusal));
    return;
  }
  StartRead(&incoming_);
}

bool HubSession::TakeFinishLocked() {
  if (!closing_ || writing_ || finished_ || cancelling_) return false;
  finished_ = true;
  return true;
}

// gRPC may run a reaction inline at the end of the call that started an operation, so no
// operation is started while the mutex is held.
void HubSession::Send(std::string frame) {
  bool start = false;
  bool overflow = false;
  grpc::ByteBuffer* head = nullptr;
  SessionId id = 0;
  {
    std::lock_guard lock(mutex_);
    if (closing_ || finished_) return;
    id = id_;
    if (unsentBytes_ + frame.size() > 2 * Options().maxUnsentBytes) {
      overflow = true;
    } else {
      unsentBytes_ += frame.size();
      queue_.push_back(Outgoing{ServiceDefinition::BufferOf(frame), frame.size()});
      if (!writing_) {
        writing_ = start = true;
        head = &queue_.front().buffer;
      }
    }
  }
  if (overflow) {
    server_->Log("stream " + std::to_string(id) + " ended: its unread replies passed the cap");
    End(grpc::Status(grpc::StatusCode::RESOURCE_EXHAUSTED, "the stream's replies are not read"), true);
    return;
  }
  if (start) StartWrite(head);
}

void HubSession::Close(grpc::Status status) {
  bool finish = false;
  {
    std::lock_guard lock(mutex_);
    if (closing_ || finished_) return;
    closing_ = true;
    status_ = std::move(status);
    finish = TakeFinishLocked();
  }
  if (finish) Finish(status_);
}

void HubSession::End(grpc::Status status, bool cancelNow) {
  bool finish = false;
  bool cancel = false;
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    if (!closing_) status_ = std::move(status);
    closing_ = true;
    // Only the write in flight stays: its buffer belongs to gRPC until it is done.
    while (queue_.size() > (writing_ ? 1u : 0u)) {
      unsentBytes_ -= queue_.back().bytes;
      queue_.pop_back();
    }
    if (writing_) {
      if (!endingSince_) endingSince_ = Options().now();
      cancel = cancelNow;
    }
    finish = TakeFinishLocked();
  }
  if (finish) Finish(status_);
  if (cancel) Cancel();
}

// The call's context lives until OnDone, which cannot come before Finish; Finish waits while
// cancelling_ is set, so the context is sound for the whole of TryCancel, whose reactions may
// run inline on this thread.
void HubSession::Cancel() {
  {
    std::lock_guard lock(mutex_);
    if (finished_ || cancelling_ || cancelled_) return;
    cancelling_ = cancelled_ = true;
  }
  context_->TryCancel();
  bool finish = false;
  {
    std::lock_guard lock(mutex_);
    cancelling_ = false;
    finish = TakeFinishLocked();
  }
  if (finish) Finish(status_);
}

void HubSession::Check(Clock::time_point now) {
  bool stalled = false;
  bool hanging = false;
  SessionId id = 0;
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    id = id_;
    stalled = !closing_ && pausedSince_ && now - *pausedSince_ >= Options().stalledLimit;
    hanging = endingSince_ && now - *endingSince_ >= Options().closeGrace;
  }
  if (stalled) {
    server_->Log("stream " + std::to_string(id) + " ended: it left its replies unread too long");
    End(grpc::Status(grpc::StatusCode::RESOURCE_EXHAUSTED, "the stream's replies are not read"), true);
  } else if (hanging) {
    Cancel();
  }
}

size_t HubSession::UnsentBytes() {
  std::lock_guard lock(mutex_);
  return unsentBytes_;
}

bool HubSession::ReadPaused() {
  std::lock_guard lock(mutex_);
  return readPaused_;
}

void HubSession::OnWriteDone(bool ok) {
  grpc::ByteBuffer* next = nullptr;
  bool finish = false;
  bool resume = false;
  {
    std::lock_guard lock(mutex_);
    unsentBytes_ -= queue_.front().bytes;
    queue_.pop_front();
    if (!ok) {
      // The stream is broken; nothing more will leave, and its read fails too.
      queue_.clear();
      unsentBytes_ = 0;
    }
    if (!queue_.empty()) {
      next = &queue_.front().buffer;
    } else {
      writing_ = false;
      endingSince_.reset();
      finish = TakeFinishLocked();
    }
    if (readPaused_ && !closing_ && unsentBytes_ <= Options().maxUnsentBytes / 2) {
      readPaused_ = false;
      pausedSince_.reset();
      resume = true;
    }
  }
  if (next) StartWrite(next);
  if (finish) Finish(status_);
  if (resume) StartRead(&incoming_);
}

void HubSession::OnReadDone(bool ok) {
  SessionId id = 0;
  {
    std::lock_guard lock(mutex_);
    id = id_;
  }
  if (!ok) {
    // The client half-closed or the stream broke: finish after what is still queued.
    Close();
    return;
  }
  std::string bytes = ServiceDefinition::BytesOf(incoming_);
  server_->Received(id, bytes);
  {
    std::lock_guard lock(mutex_);
    if (finished_ || closing_) return;
    // Nothing more is read until the client has taken its replies.
    if (unsentBytes_ > Options().maxUnsentBytes) {
      readPaused_ = true;
      pausedSince_ = Options().now();
      return;
    }
  }
  StartRead(&incoming_);
}

void HubSession::OnDone() {
  SessionId id = 0;
  std::shared_ptr<HubSession> keep;
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    queue_.clear();
    unsentBytes_ = 0;
    id = id_;
    keep = std::move(self_);
  }
  HubServer* server = server_;
  if (id != 0) server->Ended(id);
  // The last touch of the server: after this it may be gone.
  server->SessionDone();
}

}  // namespace hub
