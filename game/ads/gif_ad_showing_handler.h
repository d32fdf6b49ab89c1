// GifAdShowingHandler: plays the promotion video in its menu panel (the parent of this
// component's object) once the loading handler has marked the file playable, with the
// promoted game's name; tapping the video opens that game's store page.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/graphics.h"
#include "engine/video/video.h"

namespace kelvora {

class GifAdShowingHandler : public kel::Behaviour {
 public:
  static inline kel::Ref<GifAdShowingHandler> Instace;

  kel::Ref<kel::RawImage> board;          // shows the frames; its parent is scaled while waiting
  kel::Ref<kel::VideoPlayer> videoPlayer;
  kel::Ref<kel::Text> GameName;           // the promoted game's name
  bool isLoaded = false;                  // the video has started playing once

  void Awake() override { Instace = this; }
  /// The play logic: plays when the file is marked, else hides the panel.
  void OnEnable() override;
  void Update() override;

  /// Shows / hides the panel (this object's parent); HideAd does nothing once it is gone.
  void showAd();
  void HideAd();
  /// Tapping the video: the promoted game's store page.
  void onClick();

 private:
  kel::Routine PlayRoutine();
  long long reportedFrames_ = 0;
};

}  // namespace kelvora
