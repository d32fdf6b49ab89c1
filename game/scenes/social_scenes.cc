// The login and friends scenes' layout and wiring. Both stand over the menu's stunt park,
// dimmed by its vignette, with their own canvas; every label is a line of the text table.
#include "game/scenes/social_scenes.h"

#include "engine/core/scene.h"
#include "game/art/ui_art.h"
#include "game/localization/observers.h"
#include "game/menu/spinner.h"
#include "game/scenes/language_page.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/page_art.h"
#include "game/scenes/page_kit.h"
#include "game/scenes/scene_list.h"
#include "game/scenes/ui_build.h"
#include "game/services/settings.h"
#include "game/social/facebook_friends_handler.h"
#include "game/social/facebook_request_friends_handler.h"
#include "game/social/friends_page_back.h"
#include "game/social/login_handler.h"
#include "game/social/login_scene_calls.h"
#include "game/social/user_item.h"
#include "sdk/social/facebook_sdk.h"

namespace kelvora {
namespace {

using namespace ui_build;
using kel::Color;
using kel::RectTransform;
using kel::TextAnchor;
using kel::Transform;
using kel::Vector2;

// Builds the login and friends scenes: scenery, a canvas, a card of controls and a controller
// object whose components act on the clicks. Both builders run from Backdrop to Finish: the
// pictures behind come first, then the page, then the pass over the labels and the focus frame on
// top, so whatever is added to a page belongs before Finish. Clicks reach the controllers through
// Call, and the builders store pointers to check boxes, buttons and groups in the controllers'
// fields, which is how those find their controls.
const Color kFacebookBlue{0.23f, 0.35f, 0.62f, 1};
const Color kTwitterBlue{0.11f, 0.63f, 0.95f, 1};
const Color kGuestGreen{0.20f, 0.68f, 0.30f, 1};
const Color kLink{1.f, 0.82f, 0.35f, 1};
const Color kRowShade{0.02f, 0.05f, 0.14f, 0.55f};

// A click handler calling `method` of `target` while it lives.
template <class T>
std::function<void()> Call(T* target, void (T::*method)()) {
  // The handler keeps this Ref, so a click after the target was destroyed finds null and does
  // nothing, where a plain pointer would dangle.
  kel::Ref<T> ref = target;
  return [ref, method] {
    if (T* t = ref.Get()) (t->*method)();
  };
}

// A check box: a light box, and the tick shown while it is on; starts off.
kel::Toggle& CheckBox(Transform& parent, const std::string& name, Vector2 anchor, Vector2 offset, float size) {
  const UiArt& art = ArtLibrary::Get();
  RectTransform& box = Rect(name, parent, anchor, offset, {size, size});
  // Three layers: the light box, a dark pane inset by 4 that leaves the box showing as a frame,
  // and the tick above both. Pane and tick ignore taps, so a press lands on the box, which carries
  // the Toggle.
  Picture(box, nullptr, {0.92f, 0.95f, 1.f, 1});
  RectTransform& inner = Stretch("Inner", box.transform(), 4);
  Picture(inner, nullptr, {0.08f, 0.12f, 0.28f, 1}).raycastTarget = false;
  RectTransform& tick = Stretch("Tick", box.transform(), 2);
  kel::Image& tickImage = Picture(tick, art.iconCheck, {0.45f, 1.f, 0.45f, 1});
  tickImage.raycastTarget = false;
  auto* toggle = box.gameObject().AddComponent<kel::Toggle>();
  toggle->graphic = &tickImage;
  // Set once the graphic is known, so the tick follows into the off state, and without notifying,
  // since building a page is not a choice by the player.
  toggle->SetIsOnWithoutNotify(false);
  return *toggle;
}

// The picture of someone whose own picture has not come: a head and shoulders on grey-green.
std::shared_ptr<kel::Sprite> Silhouette() {
  using kel::sdk::FacebookSdk;
  // Width, height and the drawn pixels have to agree on one side length, hence the same constant
  // three times. Each call draws a new texture; the friends scene makes two, for the player and
  // for the row template.
  return kel::Sprite::FromTexture(std::make_shared<kel::Texture>(
      FacebookSdk::kPictureSide, FacebookSdk::kPictureSide, FacebookSdk::DrawProfilePicture("", FacebookSdk::kPictureSide),
      "Silhouette"));
}

// The cover shown while the next scene loads: the logo and the turning mark.
kel::GameObject& LoadingCover(Transform& canvas) {
  const UiArt& art = ArtLibrary::Get();
  RectTransform& root = Stretch("Loading", canvas);
  // The backing is left open to taps, unlike the logo and spinner on it, so while the cover shows
  // it catches presses meant for the page below.
  Picture(root, nullptr, {0.02f, 0.03f, 0.08f, 0.94f});
  Picture(Rect("Logo", root.transform(), {0.5f, 0.5f}, {0, 90}, {560, 140}), art.logo).raycastTarget = false;
  RectTransform& spin = Rect("Spinner", root.transform(), {0.5f, 0.5f}, {0, -60}, {84, 84});
  Picture(spin, art.spinner).raycastTarget = false;
  spin.gameObject().AddComponent<Spinner>();
  Label(Rect("Text", root.transform(), {0.5f, 0.5f}, {0, -140}, {400, 40}).transform(), "Label", "LOADING...", 26,
        TextAnchor::MiddleCenter, {0.8f, 0.88f, 1.f, 1});
  root.gameObject().SetActive(false);
  return root.gameObject();
}

// The park behind, the canvas with its vignette, and the focus mark once the page is built.
kel::Canvas& Backdrop(const std::string& canvasName) {
  BuildMenuScenery();
  kel::Canvas& canvas = MakeCanvas(canvasName, 0);
  Picture(Stretch("Vignette", canvas.transform()), ArtLibrary::Get().vignette).raycastTarget = false;
  Picture(Stretch("Shade", canvas.transform()), nullptr, {0.02f, 0.03f, 0.10f, 0.35f}).raycastTarget = false;
  return canvas;
}

void Finish(kel::Canvas& canvas) {
  // Works on the canvas as it stands, so the labels have to be there by now.
  LocalizeTexts(canvas.gameObject());
  // Made last, so it is drawn over its siblings; ignoring taps lets it lie over a control without
  // blocking it.
  RectTransform& focus = kel::CreateUiObject("FocusFrame", canvas.transform());
  Picture(focus, ArtLibrary::Get().focusFrame).raycastTarget = false;
  focus.gameObject().AddComponent<kel::FocusFrame>()->padding = 6;
}

// One agreement line: the check box, "I accept:" and the document's name as a link.
kel::Toggle& AgreementRow(Transform& card, const std::string& name, float y, const char* document,
                          std::function<void()> open) {
  RectTransform& row = page::Place(card, name, {0, y}, {560, 50});
  kel::Toggle& box = CheckBox(row.transform(), "CheckBox", {0, 0.5f}, {0, 0}, 44);
  Label(Rect("Accept", row.transform(), {0, 0.5f}, {60, 0}, {170, 44}).transform(), "Text", "I accept:", 24,
        TextAnchor::MiddleLeft, art::kSoftInk);
  RectTransform& link = Rect("Link", row.transform(), {0, 0.5f}, {176, 0}, {384, 48});
  MakeButton(link, nullptr, std::move(open)).targetGraphic = link.gameObject().GetComponent<kel::Image>();
  // Alpha 0 hides the link's face but leaves the Image in place as the area to press; what the
  // player sees is the label made next. A press opens the document and leaves the check box alone,
  // which is a control of its own.
  link.gameObject().GetComponent<kel::Image>()->color = {1, 1, 1, 0};
  Label(link.transform(), "Text", document, 26, TextAnchor::MiddleLeft, kLink);
  return box;
}

}  // namespace

// The controller object is made before the card, because the click handlers and the fields filled
// along the way need its LoginSceneCalls. On the canvas, the order of building is the order of
// drawing: card, language button, language page, loading cover, focus frame.
void BuildLoginScene() {
  using S = Settings;
  kel::Canvas& canvas = Backdrop("LoginCanvas");
  Transform& c = canvas.transform();
  const UiArt& art = ArtLibrary::Get();

  kel::GameObject* controllers = kel::GameObject::Create("LoginManager");
  controllers->AddComponent<LoginHandler>();
  auto* page = controllers->AddComponent<LoginSceneCalls>();
  page->privacyPolicyURL = S::GetString("LoginSceneCalls.privacyPolicyURL", LoginSceneCalls::kDefaultPrivacyPolicyURL);
  page->userAgreementURL = S::GetString("LoginSceneCalls.userAgreementURL", LoginSceneCalls::kDefaultUserAgreementURL);

  Picture(Rect("Logo", c, {0.5f, 1}, {0, -20}, {520, 130}), art.logo).raycastTarget = false;

  kel::RectTransform& card = page::Card(c, {700, 470}, "LOGIN", {0, -72});
  page::Subtitle(card.transform(), 168, 600, "Choose how to play");
  // The three login buttons step down by 82 (104, 22, -60) at 76 high, which leaves 6 between
  // them. Each face is drawn at its button's size, so a new size has to be entered in both places.
  kel::Button& guest = page::Button(card.transform(), "Guest", "PLAY AS GUEST", {0, 104}, {440, 76},
                                    art::ButtonFace(440, 76, kGuestGreen));
  page::OnClick(guest, Call(page, &LoginSceneCalls::Guest), *page);
  kel::Button& facebook = page::Button(card.transform(), "Facebook", "LOGIN WITH FACEBOOK", {0, 22}, {440, 76},
                                       art::ButtonFace(440, 76, kFacebookBlue), 28);
  page::OnClick(facebook, Call(page, &LoginSceneCalls::Facebook), *page);
  kel::Button& twitter = page::Button(card.transform(), "Twitter", "LOGIN WITH TWITTER", {0, -60}, {440, 76},
                                      art::ButtonFace(440, 76, kTwitterBlue), 28);
  page::OnClick(twitter, Call(page, &LoginSceneCalls::Twitter), *page);

  // No listener is bound to the two check boxes here: the page gets the toggles themselves and can
  // read their state when it needs it.
  page->privacyPolicyCheckbox =
      &AgreementRow(card.transform(), "PrivacyPolicy", -132, "Privacy Policy", Call(page, &LoginSceneCalls::PrivacyPolicy));
  page->userAgreementCheckbox =
      &AgreementRow(card.transform(), "UserAgreements", -184, "User Agreement", Call(page, &LoginSceneCalls::UserAgreements));

  RectTransform& language = Rect("LanguageButton", c, {1, 1}, {-24, -22}, {92, 92});
  MakeButton(language, art.roundGreen, Call(page, &LoginSceneCalls::OnLanguageSelectionClick));
  Picture(Rect("Icon", language.transform(), {0.5f, 0.5f}, {0, 3}, {46, 46}), art.iconGlobe).raycastTarget = false;
  // The language page opens over everything but the loading cover.
  page->LanguageSelection = BuildLanguagePage(c).root;

  page->Loading = &LoadingCover(c);
  Finish(canvas);
}

// Two handlers share the page. FacebookRequestFriendsHandler is given select-all, the ask button,
// the login group and the invite button; FacebookFriendsHandler is given the list's view, content,
// row template and spacing. The player's name and picture come by another way, through
// LoginHandler's events.
void BuildFriendsScene() {
  using S = Settings;
  kel::Canvas& canvas = Backdrop("FriendsCanvas");
  Transform& c = canvas.transform();
  const UiArt& art = ArtLibrary::Get();

  kel::GameObject* controllers = kel::GameObject::Create("FriendsManager");
  controllers->AddComponent<LoginHandler>();
  controllers->AddComponent<FacebookRankingHandler>();
  auto* requests = controllers->AddComponent<FacebookRequestFriendsHandler>();
  requests->AccessToken = S::GetString("Social.accessToken", "");
  auto* friends = controllers->AddComponent<FacebookFriendsHandler>();

  kel::RectTransform& card = page::Card(c, {1040, 600}, "FRIENDS", {0, -40});
  Transform& k = card.transform();
  page::Subtitle(k, 236, 700, "Friends who play Kelvora");

  // The player: picture and name, as the social network gives them.
  RectTransform& me = page::Place(k, "Player", {-300, 176}, {360, 72});
  RectTransform& myPicture = Rect("Picture", me.transform(), {0, 0.5f}, {0, 0}, {64, 64});
  kel::Image& myImage = Picture(myPicture, Silhouette());
  myImage.raycastTarget = false;
  kel::Text& myName = Label(Rect("Name", me.transform(), {0, 0.5f}, {78, 0}, {280, 56}).transform(), "Text", "", 26,
                            TextAnchor::MiddleLeft);
  // LoadName and LoadPicture belong to the LoginHandler class and not to an object of this scene,
  // so they may fire after the label and image are gone. The listeners therefore hold Refs and
  // check them on each call.
  kel::Ref<kel::Text> nameRef = &myName;
  kel::Ref<kel::Image> pictureRef = &myImage;
  LoginHandler::LoadName.Add(
      [nameRef](const std::string& name) {
        if (kel::Text* t = nameRef.Get()) t->text = name;
      },
      myName.Id());
  LoginHandler::LoadPicture.Add(
      [pictureRef](const std::shared_ptr<kel::Texture>& picture) {
        kel::Image* image = pictureRef.Get();
        // A null picture is skipped too, which keeps the silhouette instead of blanking the image.
        if (!image || !picture) return;
        image->sprite = kel::Sprite::FromTexture(picture);
      },
      myImage.Id());

  // Select all and ask, pressable once friends are listed.
  RectTransform& all = page::Place(k, "SelectAllRow", {150, 176}, {220, 56});
  kel::Toggle& selectAll = CheckBox(all.transform(), "SelectAll", {0, 0.5f}, {0, 0}, 44);
  selectAll.SetInteractable(false);
  Label(Rect("Label", all.transform(), {0, 0.5f}, {56, 0}, {170, 44}).transform(), "Text", "SELECT ALL", 22,
        TextAnchor::MiddleLeft, art::kSoftInk);
  requests->SelectAll = &selectAll;
  kel::Button& ask = page::Button(k, "AskSelected", "ASK FOR GIFTS", {372, 176}, {220, 64}, art::ButtonFace(220, 64, art::kOrange), 22);
  ask.SetInteractable(false);
  page::OnClick(ask, Call(requests, &FacebookRequestFriendsHandler::AskSelected), *requests);
  requests->AskSelectedButton = &ask;

  // The list: a clipped view with the rows' holder, and the hidden row template.
  RectTransform& view = page::Place(k, "ScrollView", {0, -20}, {960, 300});
  Picture(view, nullptr, {0.01f, 0.02f, 0.08f, 0.45f});
  view.gameObject().AddComponent<kel::RectMask2D>();
  RectTransform& content = Rect("Content", view.transform(), {0.5f, 1}, {0, 0}, {940, 300});
  content.SetPivot({0.5f, 1});  // grows downwards as rows come
  // The position is measured at the pivot, so it is set after it: zero then puts the content's top
  // edge on the view's top edge.
  content.SetAnchoredPosition({0, 0});
  auto* scroll = view.gameObject().AddComponent<kel::ScrollRect>();
  scroll->content = &content;
  scroll->horizontal = false;
  friends->ScrollView = &view.gameObject();
  friends->Content = &content.gameObject();

  // The template is a child of the view and not of "Content", which keeps it apart from the rows
  // held there.
  RectTransform& row = Rect("Item", view.transform(), {0.5f, 1}, {0, -6}, {930, 68});
  Picture(row, nullptr, kRowShade);
  auto* item = row.gameObject().AddComponent<UserItem>();
  item->checkBox = &CheckBox(row.transform(), "CheckBox", {0, 0.5f}, {16, 0}, 40);
  RectTransform& picture = Rect("ProfilePicture", row.transform(), {0, 0.5f}, {72, 0}, {56, 56});
  item->ProfilePicture = &Picture(picture, Silhouette());
  item->ProfilePicture->raycastTarget = false;
  item->Name = &Label(Rect("Name", row.transform(), {0, 0.5f}, {144, 0}, {420, 56}).transform(), "Text", "", 26,
                      TextAnchor::MiddleLeft);
  // The check box, picture and name are measured from the row's left edge, the two buttons from
  // its centre. Half the row is 465, so SEND starts at 465 + 216 - 75 = 606 and clears the name,
  // which ends at 144 + 420 = 564; RECEIVE ends at 918 of 930.
  kel::Button& send = page::Button(row.transform(), "Send", "SEND", {216, 0}, {150, 54}, art::ButtonFace(150, 54, kGuestGreen), 22);
  kel::Button& receive =
      page::Button(row.transform(), "Receive", "RECEIVE", {378, 0}, {150, 54}, art::ButtonFace(150, 54, art::kOrange), 22);
  // Both are off in the template, so a row copied from it starts with them off as well.
  send.SetInteractable(false);
  receive.SetInteractable(false);
  // Each row binds its own buttons when it starts (a copied listener would call the template).
  item->SendButton = &send;
  item->ReceiveButton = &receive;
  row.gameObject().SetActive(false);
  friends->ItemTemplate = &row.gameObject();
  // Tied to the row's height of 68: it is 6 more, the same 6 by which the template stands below
  // the view's top. Change height and spacing together.
  friends->rowSpacing = 74;

  // The social login (with what it is for) until logged in, then the invite button.
  RectTransform& loginGroup = page::Place(k, "Login", {0, -230}, {600, 80});
  Label(Rect("Hint", loginGroup.transform(), {0.5f, 1}, {0, 40}, {600, 34}).transform(), "Text",
        "Log in to see your friends who play", 22, TextAnchor::MiddleCenter, art::kSoftInk);
  kel::Button& login = page::Button(loginGroup.transform(), "LoginButton", "LOGIN WITH FACEBOOK", {0, -10}, {400, 72},
                                    art::ButtonFace(400, 72, kFacebookBlue), 26);
  page::OnClick(login, Call(requests, &FacebookRequestFriendsHandler::LoginButton), *requests);
  // The field gets the whole group and not just the button, so hiding it takes the hint along.
  requests->m_FacebookLoginButton = &loginGroup.gameObject();
  // Same spot and size as the login button: that one sits at -10 inside a group at -230, which
  // makes -240 on the card, 400 by 72. The two would cover each other if shown together, so this
  // one starts hidden.
  kel::Button& invite = page::Button(k, "RequestButton", "INVITE FRIENDS", {0, -240}, {400, 72},
                                     art::ButtonFace(400, 72, kFacebookBlue), 26);
  page::OnClick(invite, Call(requests, &FacebookRequestFriendsHandler::SendGameRequestToFriends), *requests);
  invite.gameObject().SetActive(false);
  requests->m_FacebookRequestButton = &invite.gameObject();

  RectTransform& back = Rect("Back", c, {0, 1}, {24, -22}, {92, 92});
  // The scene to return to is set on the component, so the click handler can be a plain call
  // without arguments.
  auto* leave = controllers->AddComponent<FriendsPageBack>();
  leave->backScene = kMenuScene;
  MakeButton(back, art.roundOrange, Call(leave, &FriendsPageBack::Back));
  Picture(Rect("Icon", back.transform(), {0.5f, 0.5f}, {0, 3}, {46, 46}), art.iconBack).raycastTarget = false;
  Finish(canvas);
}

}  // namespace kelvora
