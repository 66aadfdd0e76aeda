// The actions the game posts, by service and name. Each reads its form, stores or looks up
// what it must and returns the MessagePack reply body. Bad input throws FormError before
// anything is written; the server turns that into an error reply.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/backend/form.h"
#include "services/backend/store.h"

namespace backend {

struct Action {
  std::string_view service;
  std::string_view name;
  std::function<std::string(Store&, const Form&)> handle;
};

const std::vector<Action>& Actions();

// "/Android/User/Register" and the like.
std::string ActionPath(const Action& action);

// A reply that carries only an error text; every reply record reads it, since element 0 is
// always the error.
std::string ErrorReply(std::string_view text);
std::string OkReply();

// Throws FormError unless the id names a registered user.
void RequireUser(Store& store, const std::string& generateId);
// A report the store refused because its user is gone answers as an unknown user.
void RequireWritten(bool written);

std::vector<Action> UserActions();
std::vector<Action> CatalogActions();
std::vector<Action> ReportActions();
std::vector<Action> HistoryActions();

}  // namespace backend
