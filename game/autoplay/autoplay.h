// The autoplay modes of `kelvora --autoplay MODE`: built-in players that play the game through
// a person's inputs. Each mode is one file; this is the list of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

struct AutoplayMode {
  std::string_view name;
  /// Settings the mode needs ("Key.Path=value", e.g. the scene start-up moves on to).
  std::vector<std::string> settings;
  /// Puts the mode's player into the running engine (an object that survives scene loads).
  void (*install)();
};

/// The mode called `name`, or null.
const AutoplayMode* FindAutoplay(std::string_view name);
/// The names of every mode, for the command line's help.
std::vector<std::string> AutoplayNames();

}  // namespace kelvora
