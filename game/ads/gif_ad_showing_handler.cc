// The menu's promotion video panel.
#include "game/ads/gif_ad_showing_handler.h"

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ads/gif_ad_loading_handler.h"
#include "game/ads/promotion_downloads.h"
#include "game/services/server_data_handler.h"

namespace kelvora {
namespace {

const GifAd* Video() {
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  return data && data->CommonData ? &data->CommonData->GifAd : nullptr;
}

}  // namespace

// When the video is neither downloaded nor already played, the panel switches itself off and waits
// for OnGifAdLoaded to call showAd, which brings control back here.
void GifAdShowingHandler::OnEnable() {
  GifAdLoadingHandler* loader = GifAdLoadingHandler::Instance.Get();
  bool downloaded = loader && loader->isDownloaded;
  if (downloaded)
    StartCoroutine(PlayRoutine());
  else if (!isLoaded)
    HideAd();
}

kel::Routine GifAdShowingHandler::PlayRoutine() {
  const GifAd* video = Video();
  if (GameName) GameName->text = video ? video->gameName : "";
  if (!videoPlayer) co_return;
  videoPlayer->url = PromotionPath(kGifAdFile).string();
  videoPlayer->Prepare();
  // The board's parent is shrunk to zero scale while the player prepares, so no empty frame shows,
  // and restored to full scale once it is ready. Readiness is polled once a second.
  kel::Transform* frame = board ? board->transform().Parent() : nullptr;
  while (!videoPlayer->IsPrepared()) {
    // A file that does not decode never becomes prepared: the panel goes away instead of
    // waiting forever on an empty frame.
    if (videoPlayer->HasError()) {
      kel::Log::Error("PROMOTIONS: the promotion video cannot be played; its panel is hidden");
      SetPromotionReport("video", "undecodable");
      HideAd();
      co_return;
    }
    if (frame) frame->SetLocalScale(kel::Vector3::Zero());
    co_await kel::WaitForSeconds(1.f);
  }
  if (frame) {
    frame->SetLocalScale(kel::Vector3::One());
    kel::Log::Info("PROMOTIONS: the promotion video plays in " + frame->gameObject().Name());
  }
  if (board) board->texture = videoPlayer->texture();
  videoPlayer->Play();
  // Set only once playback starts. After an undecodable file it stays false, so the next
  // OnGifAdLoaded opens the panel for another try.
  isLoaded = true;
  SetPromotionReport("video", "playing");
}

void GifAdShowingHandler::Update() {
  // Reports only when the count has moved: going from 41 to 42 writes once, and further updates at
  // 42 write nothing.
  if (!videoPlayer || videoPlayer->FramesShown() == reportedFrames_) return;
  reportedFrames_ = videoPlayer->FramesShown();
  SetPromotionReport("videoFramesPlayed", reportedFrames_);
}

void GifAdShowingHandler::showAd() {
  // Acts on the parent because that is the object HideAd switches off; activating only this one
  // would leave it hidden under an inactive parent.
  if (kel::Transform* panel = transform().Parent()) panel->gameObject().SetActive(true);
}

void GifAdShowingHandler::HideAd() {
  // HideAd can be reached during teardown, when the parent must be left alone.
  if (IsDestroying()) return;
  if (kel::Transform* panel = transform().Parent()) panel->gameObject().SetActive(false);
}

void GifAdShowingHandler::onClick() {
  const GifAd* video = Video();
  if (!video) return;
  SetPromotionReport("videoTapped", true);
  // The market scheme opens the Android store app at the page of the promoted package.
  kel::Application::OpenURL("market://details?id=" + video->gamePackage);
}

}  // namespace kelvora
