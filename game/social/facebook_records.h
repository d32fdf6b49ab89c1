// The social network's answers about friends and app requests, as records read by member name
// from JSON. A member that is missing reads as its empty value; a record whose JSON does not
// parse, or whose members have the wrong kinds, reads as the empty record (and is logged); the
// empty text is the empty record, quietly.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

struct User {
  std::string name, id;
};

struct FacebookFriends {
  std::vector<User> data;
};

struct FacebookApplication {
  std::string id, name, category, link;
};

struct AppRequest {
  FacebookApplication application;
  std::string created_time;
  /// The request's payload: "ask", "give", or empty (also when the answer has none).
  std::string data;
  User from, to;
  std::string id, message;
};

struct AppRequests {
  std::vector<AppRequest> data;
};

struct AppRequestUser {
  std::string id;
  std::vector<FacebookFriends> apprequests;
};

struct AppRequestsByFriend {
  std::vector<AppRequestUser> friends;
};

/// One friend's requests, grouped by payload.
struct AppRequestsAskGet {
  std::vector<AppRequest> asks, gives, empty;
};

/// The friend list of a JSON answer; empty, with a "SOCIAL:" log line, when it does not parse.
FacebookFriends ParseFacebookFriends(std::string_view json);
/// The app requests of a JSON answer; empty, with a "SOCIAL:" log line, when it does not parse.
AppRequests ParseAppRequests(std::string_view json);

}  // namespace kelvora
