/*
 * Send picks between two ways out for a mail. When HasMailHandler says yes it opens a mailto link
 * built by MailLink; otherwise WriteToOutbox saves an .eml file and Send returns its path. The
 * only state is the replaceable handler check and the desktop's answer, which is cached for the
 * run.
 */
#include "servicekit/mail_delivery.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/store/data_folder.h"
#include "servicekit/uri_escape.h"

namespace Tarvo {

namespace {

// An empty function means no override is set, so HasMailHandler goes on to ask the platform.
std::function<bool()>& Check() {
  static std::function<bool()> check;
  return check;
}

// The desktop's default handler of mailto links, asked once per run; a fixed command with no
// outside text in it.
bool DesktopHasMailHandler() {
  static const bool has = [] {
    FILE* pipe = ::popen("xdg-mime query default x-scheme-handler/mailto 2>/dev/null", "r");
    if (!pipe) return false;
    char line[256] = {};
    // A handler counts only if the first line has text; no output or a bare newline means none is
    // set.
    bool any = std::fgets(line, sizeof line, pipe) != nullptr && line[0] != '\n' && line[0] != '\0';
    ::pclose(pipe);
    return any;
  }();
  return has;
}

// A header value must stay on its line, or it could add headers of its own.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
  return out;
}

std::string FileStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

}  // namespace

std::string MailLink(const std::string& to, const std::string& subject, const std::string& body) {
  return "mailto:" + to + "?subject=" + EscapeDataString(subject) + "&body=" + EscapeDataString(body);
}

bool MailDelivery::HasMailHandler() {
  if (Check()) return Check()();
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
    case engine::RuntimePlatform::IPhonePlayer:
      return true;
    default:
      return DesktopHasMailHandler();
  }
}

void MailDelivery::SetMailHandlerCheck(std::function<bool()> check) { Check() = std::move(check); }

std::filesystem::path MailDelivery::OutboxFolder() { return store::DataFolder() / "outbox"; }

std::optional<std::filesystem::path> MailDelivery::WriteToOutbox(const std::string& to, const std::string& subject,
                                                                 const std::string& body) {
  namespace fs = std::filesystem;
  // Folder errors go into ec instead of being thrown; a folder that could not be made shows up as
  // the failed stream check further down.
  fs::path folder = OutboxFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::path path;
  // Names have one-second resolution, so a second mail within the same second becomes
  // mail-20260401-090000-2.eml instead of overwriting the first.
  for (int n = 1;; ++n) {
    path = folder / ("mail-" + FileStamp() + (n > 1 ? "-" + std::to_string(n) : "") + ".eml");
    if (!fs::exists(path, ec)) break;
  }
  std::ofstream out(path, std::ios::binary);
  out << "To: " << OneLine(to) << "\r\n"
      << "Subject: " << OneLine(subject) << "\r\n"
      << "MIME-Version: 1.0\r\n"
      << "Content-Type: text/plain; charset=UTF-8\r\n"
      << "Content-Transfer-Encoding: 8bit\r\n"
      << "\r\n"
      << body;
  // Closing flushes the buffer, so the check after it also catches a write that fails only at that
  // point, such as on a full disk.
  out.close();
  if (!out) {
    engine::Log::Error("Mail: cannot write " + path.string());
    return std::nullopt;
  }
  return path;
}

MailDelivery::Result MailDelivery::Send(const std::string& to, const std::string& subject, const std::string& body) {
  if (HasMailHandler()) {
    engine::Application::OpenURL(MailLink(to, subject, body));
    // Opened means only that the link was handed over; whether the player sends the mail is not
    // known here.
    return {Result::Kind::Opened, {}};
  }
  auto path = WriteToOutbox(to, subject, body);
  if (!path) return {Result::Kind::Failed, {}};
  // Said in every build: the player needs the path to send the file by hand.
  engine::Log::Info("Mail: no mail app takes the message; it is written to " + path->string());
  return {Result::Kind::Written, *path};
}

}  // namespace Tarvo
