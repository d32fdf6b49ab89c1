// The bridge to the device's native side: objects of native classes created by class name
// and called by method name with plain arguments, as a mobile engine's Java bridge does.
// On the desktop the classes are local stand-ins registered under their native names.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kel::sdk {

/// One argument of a native call: a boolean, a 32-bit int, a 64-bit long or a string.
using JavaArg = std::variant<bool, std::int32_t, std::int64_t, std::string>;
using JavaArgs = std::vector<JavaArg>;
/// What a call answers: nothing, a boolean or a string.
using JavaResult = std::variant<std::monostate, bool, std::string>;

class JavaObject {
 public:
  virtual ~JavaObject() = default;
  /// Calls the instance method `method`. A method the class does not have is logged and
  /// answers nothing.
  virtual JavaResult Call(std::string_view method, const JavaArgs& args) = 0;
};

class JavaBridge {
 public:
  using Factory = std::function<std::unique_ptr<JavaObject>()>;
  /// Makes `className` creatable (the executable registers the stand-ins).
  static void RegisterClass(std::string className, Factory factory);
  static void UnregisterClass(std::string_view className);
  /// A new instance of `className`, or null (with a log line) when there is no such class.
  static std::unique_ptr<JavaObject> New(std::string_view className);
  /// A static call into the runtime: "getProperty" of "java.lang.System" answers the
  /// machine's properties ("os.arch"); anything else answers nothing.
  static JavaResult CallStatic(std::string_view className, std::string_view method, const JavaArgs& args);
};

}  // namespace kel::sdk
