// The social network's answers: any text reads as a friend list and as app requests, or as
// the empty record.
#include <cstdio>

#include "fuzz/fuzz_input.h"
#include "game/social/facebook_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kel::fuzz::Quiet();
  const std::string_view text = kel::fuzz::Text(data, size);
  const kelvora::FacebookFriends friends = kelvora::ParseFacebookFriends(text);
  const kelvora::AppRequests requests = kelvora::ParseAppRequests(text);
  std::size_t characters = 0;
  for (const auto& user : friends.data) characters += user.name.size() + user.id.size();
  for (const auto& request : requests.data) characters += request.from.id.size() + request.data.size();
  if (characters > size) kel::fuzz::Broken("records hold more text than the answer");
  return 0;
}
