// SliderView_Vantrel: the swipeable carousel of the promoted games' pictures, one page per
// item, with a page dot each. A swipe or an arrow moves one item, wrapping at both ends; the
// row glides to the item in view at up to the speed of the release (50 to 100 units a frame).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/resources.h"

namespace kelvora {

class SliderView_Item_vantrel;

class SliderView_Vantrel : public kel::Behaviour {
 public:
  static inline kel::Ref<SliderView_Vantrel> Instance;

  kel::Ref<kel::RectTransform> Content;     // the row of items
  std::int32_t childCount = 3;
  kel::Ref<kel::GameObject> ItemTemplate;   // an item: picture, "Download" button
  kel::Ref<kel::RectTransform> ScrollView;  // the viewport
  bool isDragging = false;
  std::vector<kel::Ref<kel::GameObject>> items;
  std::int32_t ShowingItem = 0;             // the item in view
  kel::Ref<kel::CanvasScaler> UiScaler;     // its reference width is one item's page
  kel::Vector3 delta, lastPos, firstPos;
  std::shared_ptr<kel::Sprite> CheckedImage, UnCheckedImage;  // the dots' two pictures
  std::int32_t PreviousItem = -1;

  void Awake() override { Instance = this; }
  /// Builds an item per cached game that is not installed.
  void Start() override;
  /// The row moves at up to 100 units a frame until the next release.
  void OnEnable() override;
  /// The swipe, the glide and the dots.
  void Update() override;

  /// "Left": the previous item, "Right": the next; anything else does nothing.
  void Arrow(const std::string& direction);
  /// Centres `target` in the viewport at once.
  void SnapTo(kel::RectTransform& target);

  void NextItem();
  void PreviousItemInRow();
  /// One page of the row, in canvas units.
  float PageWidth() const;

 private:
  void BuildItems();
  bool built_ = false;
};

class SliderView_Item_vantrel : public kel::Behaviour {
 public:
  kel::Ref<kel::RectTransform> MainView;  // the viewport the item belongs to
  /// The item's button: the store page of the game in view.
  void DownloadNow();
};

}  // namespace kelvora
