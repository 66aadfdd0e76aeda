// Hands a prepared mail to the device's mail app through a "mailto:" link. A desktop without a
// mail handler would drop the link silently, so there the message is written as a mail file
// into the outbox folder under the game's data folder instead, and the file's path is logged
// and handed back for the screen to show.
//
//   Tarvo::MailDelivery::Send("support@example.com", "Chess [Bug report]", body);
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Tarvo {

// "mailto:" + to + "?subject=" + escaped subject + "&body=" + escaped body; the address as given.
std::string MailLink(const std::string& to, const std::string& subject, const std::string& body);

class MailDelivery {
 public:
  // What became of a mail: handed to the mail app, written to the outbox (at path), or lost.
  struct Result {
    enum class Kind { Opened, Written, Failed } kind = Kind::Failed;
    std::filesystem::path path;
  };
  static Result Send(const std::string& to, const std::string& subject, const std::string& body);

  // Whether a mail app takes "mailto:" links. Devices always have one; on a desktop the
  // system's default handler is asked. Tests put their own answer in.
  static bool HasMailHandler();
  static void SetMailHandlerCheck(std::function<bool()> check);

  // "outbox" in the game's data folder, wherever the store's file is kept.
  static std::filesystem::path OutboxFolder();
  // Writes one mail file (headers To and Subject, then the body); its path, or nullopt (with an
  // error log) when it could not be written.
  static std::optional<std::filesystem::path> WriteToOutbox(const std::string& to, const std::string& subject,
                                                            const std::string& body);
};

}  // namespace Tarvo
