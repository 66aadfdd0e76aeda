// chess-hub's gRPC front: one callback generic service whose only method is the hub's duplex
// stream. Each stream is a session of HubRooms; frames are handed over as they arrive and what
// the rooms answer is queued on the streams it is for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>

#include "services/hub/hub_log.h"
#include "services/hub/hub_options.h"
#include "services/hub/hub_rooms.h"

namespace hub {

class HubSession;

class HubServer {
 public:
  explicit HubServer(HubOptions options);
  ~HubServer();
  HubServer(const HubServer&) = delete;
  HubServer& operator=(const HubServer&) = delete;

  // Listens and serves; throws when the address cannot be bound. Returns the port.
  int Start();
  void Stop();
  int Port() const { return port_; }

  // Runs the pings and deadlines once (the timer thread does it when autoTick is on).
  void Tick();
  HubRooms& Rooms() { return rooms_; }
  size_t SessionCount() const;
  // What the streams have not yet taken of their replies, in all.
  size_t UnsentBytes() const;
  // Streams the hub has stopped reading until they take their replies.
  size_t PausedStreams() const;

 private:
  friend class HubSession;
  class Service;

  void Deliver(Outbox out);
  void Received(SessionId id, std::string_view bytes);
  // 0 when the hub already serves its most streams, in all or from the session's address; then
  // `refusal` says which, for the client.
  SessionId Register(const std::shared_ptr<HubSession>& session, std::string& refusal);
  void Ended(SessionId id);
  // Every reactor made counts itself here until its OnDone has finished with the server, so Stop
  // waits for our own sessions rather than trusting gRPC's shutdown to have drained them.
  void SessionStarted();
  void SessionDone();
  void Log(const std::string& line);
  std::vector<std::shared_ptr<HubSession>> Sessions() const;

  HubOptions options_;
  HubLog log_{options_};
  HubRooms rooms_;
  // Held from a change of the rooms until its frames are queued, so every stream gets its frames
  // in the order the changes happened. Recursive because a reaction gRPC runs inline while a
  // frame is queued may end a stream, which changes the rooms again.
  std::recursive_mutex orderMutex_;
  std::unique_ptr<Service> service_;
  std::unique_ptr<grpc::Server> server_;
  int port_ = 0;
  mutable std::mutex sessionsMutex_;
  std::unordered_map<SessionId, std::shared_ptr<HubSession>> sessions_;
  std::unordered_map<std::string, size_t> streamsPerAddress_;
  SessionId nextSession_ = 0;
  size_t liveSessions_ = 0;
  std::condition_variable sessionsDone_;
  std::thread ticker_;
  std::mutex tickMutex_;
  std::condition_variable tickWake_;
  bool stopping_ = false;
};

}  // namespace hub
