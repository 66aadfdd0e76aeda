#include "services/hub/hub_session.h"

#include "online/hub_stream.h"
#include "services/hub/hub_server.h"

namespace hub {

void HubSession::Begin() {
  self_ = shared_from_this();
  id_ = server_->Register(self_);
  StartRead(&incoming_);
}

// gRPC may run a reaction inline at the end of the call that started an operation, so no
// operation is started while the mutex is held.
void HubSession::Send(std::string frame) {
  bool start = false;
  grpc::ByteBuffer* head = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (closing_ || finished_) return;
    queue_.push_back(ServiceDefinition::BufferOf(frame));
    if (!writing_) {
      writing_ = start = true;
      head = &queue_.front();
    }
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
    if (!writing_) finish = finished_ = true;
  }
  if (finish) Finish(status_);
}

void HubSession::OnWriteDone(bool ok) {
  grpc::ByteBuffer* next = nullptr;
  bool finish = false;
  {
    std::lock_guard lock(mutex_);
    queue_.pop_front();
    if (!ok) queue_.clear();
    if (!queue_.empty()) {
      next = &queue_.front();
    } else {
      writing_ = false;
      if (closing_ && !finished_) finish = finished_ = true;
    }
  }
  if (next) StartWrite(next);
  if (finish) Finish(status_);
}

void HubSession::OnReadDone(bool ok) {
  if (!ok) {
    // The client half-closed or the stream broke: finish after what is still queued.
    Close();
    return;
  }
  std::string bytes = ServiceDefinition::BytesOf(incoming_);
  server_->Received(id_, bytes);
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
  }
  StartRead(&incoming_);
}

void HubSession::OnDone() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    queue_.clear();
  }
  server_->Ended(id_);
  auto keep = std::move(self_);
}

}  // namespace hub
