// Services of other subsystems that start-up calls on when they exist: the native platform
// bridge and the in-house menu picture. Each such component derives from its link and stores
// itself in the link's `Instance` slot when created; start-up tests the slot and goes on
// without the service while it is empty.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

/// Kinds of native alert; the bridge remembers the kind of the alert last opened.
enum class NativeDialogType : int { EXITPAGE = 0, SHAREPOPUP = 2, RATEPOPUP = 3, UPDATEPOPUP = 4, WATCHVIDEO = 5, NONE = 6 };

class NativeBridgeLink : public kel::Behaviour {
 public:
  static inline kel::Ref<NativeBridgeLink> Instance;
  /// Opens a native alert with two buttons; its answer comes back through the bridge.
  virtual void ShowAlertDialog(const std::string& message, const std::string& positive,
                               const std::string& negative, NativeDialogType kind) = 0;
  /// Prepares the exit web page (called once by start-up when online).
  virtual void LoadWebView() = 0;
};

class MenuAdLink : public kel::Behaviour {
 public:
  static inline kel::Ref<MenuAdLink> Instance;
  /// Prepares the in-house menu picture; calls the hub's OnVantrelAdLoaded when it is ready.
  virtual void PrepareMenuAd() = 0;
};

}  // namespace kelvora
