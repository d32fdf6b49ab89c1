// Native classes by name, and the runtime's static calls.
#include "sdk/nativeplugin/java_bridge.h"

#include <sys/utsname.h>

#include <map>

#include "engine/core/context.h"
#include "engine/core/log.h"

namespace kel::sdk {
namespace {
// Maps class names to factories kept in context state, so a class has to be registered before New
// can find it. New runs the factory; CallStatic ignores the table and answers one system property
// itself.
struct RegisteredClasses {
  std::map<std::string, JavaBridge::Factory, std::less<>> byName;
};

std::map<std::string, JavaBridge::Factory, std::less<>>& Classes() { return ContextState<RegisteredClasses>().byName; }
}  // namespace

// A second registration under the same name replaces the first.
void JavaBridge::RegisterClass(std::string className, Factory factory) {
  Classes()[std::move(className)] = std::move(factory);
}

void JavaBridge::UnregisterClass(std::string_view className) {
  // std::less<> lets the map search by string_view without building a string.
  auto it = Classes().find(className);
  if (it != Classes().end()) Classes().erase(it);
}

std::unique_ptr<JavaObject> JavaBridge::New(std::string_view className) {
  auto it = Classes().find(className);
  if (it == Classes().end()) {
    Log::Error("NATIVE: No native class " + std::string(className));
    return nullptr;
  }
  return it->second();
}

JavaResult JavaBridge::CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) {
  if (className == "java.lang.System" && method == "getProperty" && args.size() == 1) {
    // Other keys and a failed uname fall through to an empty string, while an unknown method
    // answers std::monostate.
    if (const auto* key = std::get_if<std::string>(&args[0]); key && *key == "os.arch") {
      utsname u{};
      if (uname(&u) == 0) return std::string(u.machine);
    }
    return std::string();
  }
  Log::Error("NATIVE: No static method " + std::string(className) + "." + std::string(method));
  return {};
}

}  // namespace kel::sdk
