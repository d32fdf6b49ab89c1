// The native plug-in's screens on the desktop.
#include "sdk/nativeplugin/native_screens.h"

#include "engine/core/time.h"

namespace kel::sdk {

using namespace overlay;

namespace {

// Draws the device's alert, loading spinner and toasts by polling NativeDevice each frame rather
// than listening to its events. Build creates the three screens hidden, and Sync then switches
// each on or off to match the device. Input goes back only through the alert's buttons, which call
// AnswerAlert; the next Sync finds no alert and hides the card. Toasts need toastsSeen_ and
// toastSince_ as well, because the device keeps a list of them but no timing.
Text& ButtonCaption(Button& button) { return *button.GetComponentInChildren<Text>(true); }

}  // namespace

NativeScreens::NativeScreens(NativeScreensSettings settings)
    : OverlayPresenter("NativeScreens", kNativeScreensOrder), settings_(std::move(settings)) {}

void NativeScreens::Build(Transform& canvas) {
  // Children draw in order: dialogs, the toast on top of all.
  BuildAlert(canvas);
  BuildLoading(canvas);
  BuildToast(canvas);
}

void NativeScreens::BuildAlert(Transform& canvas) {
  RectTransform& cover = Cover(canvas, "Alert", kDim);
  RectTransform& card = Box(cover.transform(), "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {680, 300}, {0, 0}, kCard);
  RectTransform& title = Box(card.transform(), "Title", {0, 1}, {1, 1}, {0, 80}, {0, -48}, Color::Clear());
  alertTitle_ = &Label(title.transform(), "Text", 32, kInk, TextAnchor::MiddleLeft, {28, 4});
  RectTransform& message = Box(card.transform(), "Message", {0, 0}, {1, 1}, {0, -180}, {0, 6}, Color::Clear());
  alertMessage_ = &Label(message.transform(), "Text", 26, kInk, TextAnchor::MiddleLeft, {28, 4});
  // Makes one handler per button. The choice is captured by value because the outer lambda's
  // parameter is gone by the time of the press, and the device is looked up at that moment instead
  // of being held.
  auto answer = [](bool yes) { return [yes] { NativeDevice::Get().AnswerAlert(yes); }; };
  negative_ = &MakeButton(card.transform(), "Negative", "", {10, 52}, {200, 64}, kPlain, answer(false));
  positive_ = &MakeButton(card.transform(), "Positive", "", {220, 52}, {200, 64}, kAccent, answer(true));
  alert_ = &cover.gameObject();
  cover.gameObject().SetActive(false);
}

void NativeScreens::BuildLoading(Transform& canvas) {
  RectTransform& cover = Cover(canvas, "Loading", kDim);
  RectTransform& card = Box(cover.transform(), "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {440, 150}, {0, 0}, kCard);
  RectTransform& spin = Box(card.transform(), "Spinner", {0, 0.5f}, {0, 0.5f}, {80, 80}, {80, 0}, Color::Clear());
  Image& arc = *spin.gameObject().AddComponent<Image>();
  arc.color = kAccent;
  arc.type = Image::Type::Filled;
  arc.fillMethod = Image::FillMethod::Radial360;
  // The missing quarter makes the rotation visible.
  arc.SetFillAmount(0.75f);
  arc.raycastTarget = false;
  spinner_ = &spin;
  RectTransform& title = Box(card.transform(), "Title", {0, 0.5f}, {1, 1}, {-150, 0}, {70, 0}, Color::Clear());
  Label(title.transform(), "Text", 32, kInk, TextAnchor::LowerLeft, {8, 4}).text = "Loading";
  RectTransform& message = Box(card.transform(), "Message", {0, 0}, {1, 0.5f}, {-150, 0}, {70, 0}, Color::Clear());
  Label(message.transform(), "Text", 24, kInk, TextAnchor::UpperLeft, {8, 4}).text = "Wait";
  loading_ = &cover.gameObject();
  cover.gameObject().SetActive(false);
}

void NativeScreens::BuildToast(Transform& canvas) {
  RectTransform& strip = Box(canvas, "Toast", {0.5f, 0}, {0.5f, 0}, {760, 64}, {0, 110}, {0.2f, 0.2f, 0.2f, 0.92f});
  strip.gameObject().GetComponent<Image>()->raycastTarget = false;  // the game below stays playable
  toastText_ = &Label(strip.transform(), "Text", 26, Color::White());
  toast_ = &strip.gameObject();
  strip.gameObject().SetActive(false);
}

void NativeScreens::SyncToast(NativeDevice& device, double now) {
  if (device.toasts.size() < toastsSeen_) toastsSeen_ = 0;  // the device was reset
  // Expiry is tested before the next toast is taken, so one can follow the other in the same
  // frame. With toastSeconds at 2 and two toasts waiting at 10.0, the first shows until 12.0 and
  // the second starts there.
  if (toastSince_ && now - *toastSince_ >= settings_.toastSeconds) toastSince_.reset();
  if (!toastSince_ && toastsSeen_ < device.toasts.size()) {
    // Toasts queue up and show one after another, as on the phone.
    toastText_->text = device.toasts[toastsSeen_++];
    toastSince_ = now;
  }
  toast_->SetActive(toastSince_.has_value());
}

void NativeScreens::Sync(const FrameTime& frame) {
  NativeDevice& device = NativeDevice::Get();
  double now = frame.realtimeSinceStartup;
  float dt = static_cast<float>(now - lastFrame_);
  lastFrame_ = now;
  if (!toast_ || !alert_ || !loading_ || !spinner_) return;  // something destroyed a screen

  SyncToast(device, now);

  loading_->SetActive(device.loadingShown);
  if (device.loadingShown) {
    Transform& t = spinner_->transform();
    // A frame of 0.1 s turns the spinner by 36 degrees; it keeps its angle while hidden.
    t.SetLocalEulerAngles({0, 0, t.LocalEulerAngles().z - 360.f * dt});  // one turn a second, clockwise
  }

  alert_->SetActive(device.alert.has_value());
  // Copied each frame, so an alert that replaces an open one shows its own text. When there is
  // none, the old text stays in the hidden card.
  if (device.alert) {
    alertTitle_->text = device.alert->title;
    alertMessage_->text = device.alert->message;
    ButtonCaption(*positive_).text = device.alert->positive;
    ButtonCaption(*negative_).text = device.alert->negative;
  }
}

}  // namespace kel::sdk
