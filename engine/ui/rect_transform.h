// The UI's layout: canvases in screen space, scaled from a reference resolution, and the
// rectangles of their elements, placed by anchors, pivot, anchored position and size.
//
// Units: canvas units inside a canvas; the root canvas's transform maps them to screen pixels
// (origin bottom-left), so world positions of UI objects are screen pixels.
// A RectTransform keeps its anchored position when its parent's rectangle changes (a screen
// resize); the layout pass then moves the object's transform.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/screen.h"

namespace kel {

class Canvas;
class Graphic;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  /// Anchors, normalised within the parent's rectangle; default (0.5, 0.5) both.
  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vector2 v) { KeepAnchored([&] { anchorMin_ = v; }); }
  void SetAnchorMax(Vector2 v) { KeepAnchored([&] { anchorMax_ = v; }); }
  /// Both anchors at once (one point when min equals max).
  void SetAnchors(Vector2 min, Vector2 max) { KeepAnchored([&] { anchorMin_ = min, anchorMax_ = max; }); }
  /// The point the rect is placed, rotated and scaled about, normalised in its own rect.
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 v) { KeepAnchored([&] { pivot_ = v; }); }
  /// Size added to the anchors' span; the whole size when the anchors meet. Default 100 × 100.
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v) { KeepAnchored([&] { sizeDelta_ = v; }); }
  /// Sets the size along one axis, keeping the anchors (the sizeDelta makes up the rest).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// The pivot's position relative to the anchors' reference point, in the parent's units.
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  /// The same, with the parent's rect at hand (its LocalRect(), the parent being a rect): one
  /// look up the tree for many children placed in a frame.
  void SetAnchoredPosition(Vector2 p, Rect parentRect);

  /// The rect's size in its own units (anchors' span of the parent plus sizeDelta).
  Vector2 Size() const;
  /// The rect in its own local space (the pivot at the origin).
  Rect LocalRect() const;

  // Results of the latest layout pass (UpdateCanvasLayout), for hit-testing and drawing.
  /// Screen-pixel corners: lower-left, upper-left, upper-right, lower-right.
  const std::array<Vector2, 4>& ScreenCorners() const { return corners_; }
  /// The axis-aligned bounds of the corners, in screen pixels.
  Rect ScreenRect() const;
  /// Whether a mask above clips this element, and the clip rectangle in screen pixels.
  bool HasClip() const { return hasClip_; }
  Rect ClipRect() const { return clip_; }
  /// Whether screen point `p` lies in the rect and inside its clip rectangle.
  bool ContainsScreenPoint(Vector2 p) const;

  /// The root canvas above (or on) this object, or null.
  Canvas* RootCanvas() const;

 private:
  friend class UiLayout;
  template <class Fn>
  void KeepAnchored(Fn change) {
    Vector2 ap = AnchoredPosition();
    change();
    SetAnchoredPosition(ap);
  }
  Rect ParentRect() const;
  Vector2 ComputeAnchorRef() const;
  Vector2 AnchorRefIn(Rect parentRect) const;
  /// Re-reads the anchor reference against `parentRect`; moves the transform to keep the
  /// anchored position when only the parent's rect changed.
  void Layout(Rect parentRect);
  /// LocalRect() for a known parent rect.
  Rect LocalRectIn(Rect parentRect) const;

  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{100, 100};
  mutable Vector2 anchorRef_;
  mutable ObjectId refParent_;
  mutable bool hasRef_ = false;
  std::array<Vector2, 4> corners_{};
  Rect clip_;
  bool hasClip_ = false;
};

/// How a canvas scales from its reference resolution to the screen.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  /// The resolution the page was laid out for; its width is one page width of a swipe row.
  Vector2 referenceResolution{800, 600};
  /// 0 follows the width, 1 the height, between them a logarithmic blend.
  float matchWidthOrHeight = 0;
  /// The factor used by ConstantPixelSize.
  float scaleFactor = 1;

  /// Screen pixels per canvas unit for a screen of that size.
  float ScaleFor(float screenWidth, float screenHeight) const;

 private:
  // What the last answer was worked out from, and the answer (every canvas asks each frame).
  struct Asked {
    ScaleMode mode;
    Vector2 reference;
    float match, factor, width, height;
    bool operator==(const Asked&) const = default;
  };
  mutable std::optional<Asked> asked_;
  mutable float askedScale_ = 1.f;
};

/// A screen-space overlay canvas: the root of a UI page. Its rect is the screen divided by the
/// scale factor; canvases draw in `sortingOrder`, then creation order.
class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;

  /// Screen pixels per canvas unit (from a CanvasScaler on this object; 1 without one).
  float ScaleFactor() const;
  /// The canvas's size in canvas units.
  Vector2 Size() const;
  /// Whether this canvas has no canvas above it.
  bool IsRootCanvas() const;
};

/// Clips its children's drawing and hit-testing to its own rect (a scroll view's viewport).
class RectMask2D : public Behaviour {};

/// One element to draw, in back-to-front order.
struct DrawItem {
  Ref<Graphic> graphic;
  int canvasSortingOrder = 0;
};

/// The layout of every active root canvas, kept between passes so that a pass after transforms
/// moved places again only what moved (and what lies below it). Main thread.
class UiLayout {
 public:
  /// Lays out every active root canvas afresh and fills `drawList` with what to draw, back to
  /// front (canvases by sorting order, then each hierarchy depth first with siblings in order).
  void Full(std::vector<DrawItem>& drawList);
  /// Places again the elements whose transforms, or an ancestor's, changed since the last
  /// pass, as Full would, and keeps the draw list. Refuses (false, nothing done) when the root
  /// canvases, their order or scale, or the screen changed since: that needs Full. The caller
  /// answers for the rest of the make-up (objects, components, activation, enabling, sibling
  /// order), which also needs Full.
  bool Update();

 private:
  struct Node {
    Transform* transform;
    RectTransform* rect;  // null for an object without one
    int parent;           // index of the parent's node; -1 for a root canvas
    bool mask;            // an enabled RectMask2D clips what lies below
    Matrix4 world;
    Rect ownRect;         // the rect its children are placed in
    bool childClipped;
    Rect childClip;
    bool placed;  // placed again in the current pass
  };
  struct Root {
    Canvas* canvas;
    int sortingOrder;
    float scale;
  };
  void Walk(GameObject& go, int parent, std::vector<DrawItem>& out, int sortingOrder);
  void Place(Node& n, const Node* parent, bool isRoot);
  /// The root canvases as they stand, by sorting order (ties in creation order), into `out`.
  void CurrentRoots(std::vector<Root>& out) const;

  std::vector<Node> nodes_;
  std::vector<Root> roots_;
  std::vector<Root> rootsNow_;  // Update's look at the roots, kept to be filled again
  int width_ = -1, height_ = -1;
  std::uint64_t laidOutAt_ = 0;  // the transforms' change clock after the last pass
};

/// Creates a UI object under `parent` (keeping its local values) with a RectTransform.
RectTransform& CreateUiObject(std::string name, Transform& parent);

}  // namespace kel
