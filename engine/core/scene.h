// Scenes: a build list of named scenes, each made by a builder function, loaded by name or
// build index at the end of the frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace kel {

struct Scene {
  std::string name;
  int buildIndex = -1;
  bool IsValid() const { return buildIndex >= 0; }
  bool operator==(const Scene&) const = default;
};

/// Creates a scene's objects, sets their editor values and wires their references.
using SceneBuilder = std::function<void()>;

class SceneManager {
 public:
  /// Appends a scene to the build list; returns its build index. A name already in the list
  /// replaces that entry's builder.
  static int AddToBuild(std::string name, SceneBuilder builder);
  /// Asks for the scene to be loaded at the end of this frame (the last request wins). An
  /// unknown name or index is logged and ignored.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static Scene GetActiveScene();
  static Scene GetSceneByBuildIndex(int buildIndex);
  static int SceneCountInBuildSettings();

  /// Fired after a new scene's objects are built and awake.
  static Event<const Scene&>& SceneLoaded();
  /// Fired after the old scene's objects are destroyed.
  static Event<const Scene&>& SceneUnloaded();
};

}  // namespace kel
