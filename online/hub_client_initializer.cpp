/*
 * Keeps one process-wide factory for the hub client and opens connections with it. Register stores
 * the factory, and StreamingHubClient::Connect takes a copy, builds a client and starts it, so
 * registration must come before the first connection. One mutex guards the flag, the counter and
 * the factory together.
 */
#include "online/hub_client_initializer.h"

#include <mutex>
#include <stdexcept>

#include "online/hub_formatter_table.h"

namespace ServiceDefinition {
namespace {

std::mutex registryMutex;
bool registered = false;
int registrations = 0;
HubClientInitializer::Factory factory;

}  // namespace

void HubClientInitializer::Register() {
  // The hub's records join the app's formatter table in the same load hook.
  EnterHubFormatters();
  std::lock_guard lock(registryMutex);
  // The formatter step above has run even on a repeated call; it has its own once-only guard.
  if (registered) return;
  registered = true;
  ++registrations;
  factory = [](std::shared_ptr<grpc::ChannelInterface> channel, std::string host, HubConnectOptions options) {
    return std::make_shared<RoomHubClient>(std::move(channel), std::move(host), std::move(options));
  };
}

bool HubClientInitializer::isRegistered() {
  std::lock_guard lock(registryMutex);
  return registered;
}

HubClientInitializer::Factory HubClientInitializer::RegisteredFactory() {
  std::lock_guard lock(registryMutex);
  // Returned by value, so the caller runs its own copy after the lock is released.
  return factory;
}

int HubClientInitializer::RegistrationCount() {
  std::lock_guard lock(registryMutex);
  return registrations;
}

std::shared_ptr<IRoomHub> StreamingHubClient::Connect(std::shared_ptr<grpc::ChannelInterface> channel,
                                                      std::weak_ptr<IRoomHubReceiver> receiver, std::string host,
                                                      HubConnectOptions options) {
  auto make = HubClientInitializer::RegisteredFactory();
  // An empty std::function tests false; calling it would throw std::bad_function_call instead of
  // this message.
  if (!make) throw std::runtime_error("No hub client factory is registered for IRoomHub");
  auto client = make(std::move(channel), std::move(host), std::move(options));
  client->Connect(std::move(receiver));
  return client;
}

}  // namespace ServiceDefinition
