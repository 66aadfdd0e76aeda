/*
 * Asks the store plug-in for the install referrer, keeps the answer and reports it to the
 * back-end. Initialize starts the parsed GetReferrer, which wraps the raw one; that one creates a
 * receiver under a fresh name and passes the name across the Android bridge. When the answer
 * arrives, StoreAnswer writes its parts to the store, and only a fully read answer leads on to
 * Register, with the values read back from there.
 */
#include "servicekit/install_referrer.h"

#include <exception>
#include <iomanip>
#include <random>
#include <sstream>
#include <utility>

#include "frame/debug.h"
#include "platform/engine/object.h"
#include "platform/sdk/android_bridge.h"
#include "platform/sdk/android_plugins.h"
#include "servicekit/install_referrer_receiver.h"
#include "servicekit/records/message_pack_object_base.h"
#include "servicekit/rest_request.h"
#include "servicekit/url.h"

namespace Tarvo {
namespace {

using Tarvo3::Mvc::Core::MessagePackObjectBase;
using Tarvo3::Mvc::Core::RestRequest;

// A random (version 4) GUID in its 36-character text form, so two asks never share a receiver.
std::string NewGuidText() {
  static std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<unsigned> byte(0, 255);
  unsigned char bytes[16];
  for (auto& b : bytes) b = static_cast<unsigned char>(byte(generator));
  // These masks fix the version and variant bits: a byte 6 of 0xAB becomes 0x4B, and a byte 8 of
  // 0xFF becomes 0xBF.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  std::ostringstream text;
  text << std::hex << std::setfill('0');
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text << '-';
    // The width lasts for one output only, so it is set again for each byte; the cast makes the
    // stream print a number instead of a character.
    text << std::setw(2) << static_cast<unsigned>(bytes[i]);
  }
  return text.str();
}

}  // namespace

void InstallReferrer::Initialize(const std::optional<std::string>& generate_id) {
  // The id is captured by value because the answer may come long after this call has returned.
  GetReferrer([generate_id](const std::optional<std::string>& referrer, std::int64_t click, std::int64_t begin,
                            const std::optional<NameValueCollection>&) {
    Register(generate_id, referrer.value_or(""), click, begin);
  });
}

void InstallReferrer::GetReferrer(Result result) {
  GetReferrer(RawResult([result = std::move(result)](const std::string& answer) {
    if (!StoreAnswer(answer)) return;
    if (result) result(Referrer(), Click(), Begin(), Query());
  }));
}

void InstallReferrer::GetReferrer(RawResult result) {
  const std::string name = ReceiverNamePrefix + NewGuidText();
  // The receiver must exist before the plug-in is called, since the answer finds it by name alone.
  InstallReferrerReceiver* receiver = InstallReferrerReceiver::Create(name, std::move(result));
  try {
    sdk::AndroidBridge::Instance().CallStatic(sdk::kInstallReferrerClass, sdk::kGetReferrer,
                                              {name, std::string("OnReceive")});
  } catch (const std::exception& e) {
    Debug::Log(std::string("Tarvo.InstallReferrer.GetReferrer : ") + e.what());
    // Without the plug-in no answer will ever come: a receiver left waiting would only linger.
    engine::Destroy(receiver->gameObject());
  }
}

void InstallReferrer::Register(const std::optional<std::string>& generate_id, const std::string& referrer,
                               std::int64_t click, std::int64_t begin) {
  if (!generate_id || generate_id->empty()) return;
  RestRequest::Dictionary form = {
      {"generate_id", *generate_id},
      {"referrer", referrer},
      {"click", std::to_string(click)},
      {"begin", std::to_string(begin)},
  };
  RestRequest::SendWebRequest<MessagePackObjectBase>(
      Url::InstallReferrer("Register"), form,
      [](const MessagePackObjectBase& reply) {
        // A reply can arrive and still carry a refusal, so the flag is set only past this check; a
        // failed request goes to the other callback and leaves the flag as it was.
        if (!reply.Succeeded()) {
          Debug::LogError(*reply.error);
          return;
        }
        SetIsRegistered(true);
        Debug::Log("リファラ登録成功");
      },
      [](RestRequest::WebRequestPtr) { Debug::LogError("通信失敗"); }, 0);
}

}  // namespace Tarvo
