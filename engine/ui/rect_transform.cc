// Rect layout: anchors and pivots resolved against the parent's rect, canvases scaled to the
// screen, and the layout pass that records screen corners, clip rects and the draw order.
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/ui/graphics.h"

namespace kel {
namespace {

// Holds the headless size until SetSize is called.
struct ScreenSize {
  int width = Screen::kHeadlessWidth;
  int height = Screen::kHeadlessHeight;
};

ScreenSize& CurrentScreen() { return ContextState<ScreenSize>(); }

Rect CenteredRect(Vector2 size) { return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}; }

Canvas* RootCanvasOf(const GameObject& go) {
  Canvas* found = nullptr;
  // Climbs to the top without stopping at the first canvas, so the outermost one wins. The object
  // itself counts too; null when there is no canvas on the way.
  for (const Transform* t = &go.transform(); t; t = t->Parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

// Takes the extremes of all four corners, so a rotated or mirrored rect still gets a width and
// height that are not negative.
Rect AxisBounds(const std::array<Vector2, 4>& c) {
  float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return {x0, y0, x1 - x0, y1 - y0};
}

// Twice the signed area of the triangle a, b, p. The sign tells on which side of the line from a
// to b the point lies; 0 means on the line.
float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

}  // namespace

int Screen::Width() { return CurrentScreen().width; }
int Screen::Height() { return CurrentScreen().height; }
void Screen::SetSize(int width, int height) {
  // At least one pixel each way: the scaler takes the logarithm of these sizes, which has no
  // finite value at 0.
  CurrentScreen().width = std::max(1, width);
  CurrentScreen().height = std::max(1, height);
}

// ---------------------------------------------------------------------------------------------
// RectTransform

Rect RectTransform::ParentRect() const {
  Transform* parent = transform().Parent();
  if (!parent) return {};
  GameObject& p = parent->gameObject();
  // LocalRect asks Size, which asks ParentRect again, so this climbs the tree one parent at a time
  // until a root canvas or a parent without a rect ends it.
  if (auto* rt = p.GetComponent<RectTransform>()) return rt->LocalRect();
  if (auto* canvas = p.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return CenteredRect(canvas->Size());
  return {};
}

Vector2 RectTransform::Size() const {
  // A root canvas takes its size from the screen; its own anchors and sizeDelta play no part.
  if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return canvas->Size();
  Rect p = ParentRect();
  // The stretch between the anchors plus sizeDelta: anchors 0 to 1 with a sizeDelta of -20 in a
  // parent 800 wide give 780. With both anchors equal, the size is sizeDelta alone.
  return {(anchorMax_.x - anchorMin_.x) * p.width + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * p.height + sizeDelta_.y};
}

Rect RectTransform::LocalRect() const {
  Vector2 s = Size();
  // The origin is the pivot: a width of 100 with pivot 0.25 runs from -25 to 75.
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::ComputeAnchorRef() const { return AnchorRefIn(ParentRect()); }

Vector2 RectTransform::AnchorRefIn(Rect p) const {
  // The reference point lies between the anchors at the pivot's fraction. Anchors 0.2 and 0.6 with
  // pivot 0.5 give 0.4, which in a parent from x -400 and 800 wide is -80.
  float ax = mathf::Lerp(anchorMin_.x, anchorMax_.x, pivot_.x);
  float ay = mathf::Lerp(anchorMin_.y, anchorMax_.y, pivot_.y);
  return {p.x + p.width * ax, p.y + p.height * ay};
}

static ObjectId ParentId(const Transform& t) { return t.Parent() ? t.Parent()->gameObject().Id() : ObjectId{}; }

Vector2 RectTransform::AnchoredPosition() const {
  ObjectId parent = ParentId(transform());
  // Only a missing reference or a new parent refreshes it here. When the parent has merely been
  // resized, the local position still belongs to the old reference until Layout moves both, so
  // measuring from a new one now would report a shift nobody made.
  if (!hasRef_ || !(refParent_ == parent)) {
    anchorRef_ = ComputeAnchorRef();
    refParent_ = parent;
    hasRef_ = true;
  }
  Vector3 lp = transform().LocalPosition();
  return {lp.x - anchorRef_.x, lp.y - anchorRef_.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) { SetAnchoredPosition(p, ParentRect()); }

void RectTransform::SetAnchoredPosition(Vector2 p, Rect parentRect) {
  // The reference is stored along with the position it was used for, so that the next Layout can
  // tell how far the anchors have moved since. The local z is kept.
  anchorRef_ = AnchorRefIn(parentRect);
  refParent_ = ParentId(transform());
  hasRef_ = true;
  Vector3 lp = transform().LocalPosition();
  transform().SetLocalPosition({anchorRef_.x + p.x, anchorRef_.y + p.y, lp.z});
}

// The layout pass's fast path: the parent's rect is known, so nothing walks up the tree.
void RectTransform::Layout(Rect parentRect) {
  ObjectId parent = ParentId(transform());
  float ax = mathf::Lerp(anchorMin_.x, anchorMax_.x, pivot_.x);
  float ay = mathf::Lerp(anchorMin_.y, anchorMax_.y, pivot_.y);
  Vector2 ref{parentRect.x + parentRect.width * ax, parentRect.y + parentRect.height * ay};
  // Keeps the anchored position while the parent's rect changes. When a centred parent grows from
  // 800 to 1000, a right-anchored child's reference goes from 400 to 500 and its local x from 380
  // to 480, still -20 from the anchor. On a first layout or under a new parent the local position
  // stays and only the reference is taken over.
  if (hasRef_ && refParent_ == parent && !(ref == anchorRef_)) {
    Vector3 lp = transform().LocalPosition();
    transform().SetLocalPosition({lp.x + ref.x - anchorRef_.x, lp.y + ref.y - anchorRef_.y, lp.z});
  }
  anchorRef_ = ref;
  refParent_ = parent;
  hasRef_ = true;
}

Rect RectTransform::LocalRectIn(Rect parentRect) const {
  // The same formula as Size and LocalRect, with the parent's rect handed in; a change to one must
  // be made in the other. The root canvas case is absent because Place does not call this for
  // roots.
  Vector2 s{(anchorMax_.x - anchorMin_.x) * parentRect.width + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * parentRect.height + sizeDelta_.y};
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect p = ParentRect();
  Vector2 d = sizeDelta_;
  // Solves Size's formula for sizeDelta: to be 300 wide with anchors 0 and 0.5 in a parent of 800,
  // it becomes 300 - 400 = -100.
  if (axis == Axis::Horizontal)
    d.x = size - (anchorMax_.x - anchorMin_.x) * p.width;
  else
    d.y = size - (anchorMax_.y - anchorMin_.y) * p.height;
  SetSizeDelta(d);
}

// Reads the corners recorded when this rect was last placed, so changes made since then do not
// show yet.
Rect RectTransform::ScreenRect() const { return AxisBounds(corners_); }

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
  if (hasClip_ && !clip_.Contains(p)) return false;
  const auto& c = corners_;
  // A rect squashed to nothing (a scale of 0 while it pops in) is not there to hit.
  float area = Cross(c[0], c[1], c[2]) + Cross(c[0], c[2], c[3]);
  if (std::fabs(area) < 1e-6f) return false;
  // Inside means on the same side of all four edges. Both signs are accepted because a mirrored
  // rect has its corners in the opposite turning order. A point on an edge counts as inside.
  float s0 = Cross(c[0], c[1], p), s1 = Cross(c[1], c[2], p), s2 = Cross(c[2], c[3], p), s3 = Cross(c[3], c[0], p);
  return (s0 >= 0 && s1 >= 0 && s2 >= 0 && s3 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0 && s3 <= 0);
}

Canvas* RectTransform::RootCanvas() const { return RootCanvasOf(gameObject()); }

// ---------------------------------------------------------------------------------------------
// Canvas and scaler

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
  const Asked now{uiScaleMode, referenceResolution, matchWidthOrHeight, scaleFactor, screenWidth, screenHeight};
  // The last answer is reused while every input is equal. A new setting that affects the scale
  // must join Asked, or a stale scale would be returned.
  if (asked_ == now) return askedScale_;
  float logWidth = std::log2(screenWidth / referenceResolution.x);
  float logHeight = std::log2(screenHeight / referenceResolution.y);
  asked_ = now;
  // Blended as logarithms so that doubling and halving cancel out: a screen twice the reference
  // width and half its height, matched at 0.5, gives logs 1 and -1, hence scale 1, where a plain
  // average would give 1.25.
  askedScale_ = std::exp2(mathf::Lerp(logWidth, logHeight, mathf::Clamp01(matchWidthOrHeight)));
  return askedScale_;
}

float Canvas::ScaleFactor() const {
  auto* scaler = GetComponent<CanvasScaler>();
  if (!scaler || !scaler->Enabled()) return 1.f;
  return scaler->ScaleFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

Vector2 Canvas::Size() const {
  float s = ScaleFactor();
  // The screen in canvas units: 1920 pixels at scale 2 are 960 units.
  return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

bool Canvas::IsRootCanvas() const {
  // A disabled canvas above still counts, so the one below it does not become a root.
  for (const Transform* t = transform().Parent(); t; t = t->Parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The layout pass

void UiLayout::CurrentRoots(std::vector<Root>& out) const {
  out.clear();
  for (Canvas* c : GameObject::FindObjectsOfType<Canvas>())
    if (c->Enabled() && c->IsRootCanvas()) out.push_back({c, c->sortingOrder, c->ScaleFactor()});
  // A handful of canvases: sorted in place, keeping creation order among equals.
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j].sortingOrder < out[j - 1].sortingOrder; --j) std::swap(out[j], out[j - 1]);
}

// One node's rect, world matrix, corners and clip from its parent's (a root canvas: from the
// screen, as the pass places the canvas itself).
void UiLayout::Place(Node& n, const Node* parent, bool isRoot) {
  Transform& t = *n.transform;
  RectTransform* rt = n.rect;
  Rect parentRect = n.ownRect;  // a root canvas's rect is the screen's, set by the pass
  Matrix4 parentWorld;
  bool clipped = false;
  Rect clip;
  // Everything inherited is read from the parent's node, so the parent must have been placed
  // first.
  if (parent) {
    parentRect = parent->ownRect;
    parentWorld = parent->world;
    clipped = parent->childClipped;
    clip = parent->childClip;
  } else if (t.Parent()) {
    parentWorld = t.Parent()->LocalToWorldMatrix();
  }
  Rect rect = parentRect;
  if (rt && !isRoot) {
    // Must run before the world matrix is built below, since it may move the local position.
    rt->Layout(parentRect);
    rect = rt->LocalRectIn(parentRect);
  }
  n.world = parentWorld * Matrix4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  n.ownRect = rect;
  n.childClipped = clipped;
  n.childClip = clip;
  if (rt) {
    const Matrix4& world = n.world;
    Vector3 ll = world.MultiplyPoint({rect.x, rect.y, 0}), ul = world.MultiplyPoint({rect.x, rect.YMax(), 0});
    Vector3 ur = world.MultiplyPoint({rect.XMax(), rect.YMax(), 0}), lr = world.MultiplyPoint({rect.XMax(), rect.y, 0});
    // The corners go round the rect: lower left, upper left, upper right, lower right.
    // ContainsScreenPoint relies on neighbours in this order forming the edges.
    rt->corners_ = {Vector2{ll.x, ll.y}, Vector2{ul.x, ul.y}, Vector2{ur.x, ur.y}, Vector2{lr.x, lr.y}};
    // The element gets the clip from above it; its own mask applies to its children only.
    rt->hasClip_ = clipped;
    rt->clip_ = clip;
    if (n.mask) {
      // A mask clips to its upright bounding box, even when rotated. Nested masks keep just the
      // area they share.
      Rect own = AxisBounds(rt->corners_);
      n.childClip = clipped ? Rect::Intersect(clip, own) : own;
      n.childClipped = true;
    }
  }
}

void UiLayout::Walk(GameObject& go, int parent, std::vector<DrawItem>& out, int sortingOrder) {
  // An inactive object drops out with its whole subtree: no nodes, no draw items, and its recorded
  // corners stay as they were.
  if (!go.ActiveInHierarchy() || go.IsDestroying()) return;
  Node n{};
  n.transform = &go.transform();
  n.rect = go.GetComponent<RectTransform>();
  n.parent = parent;
  if (n.rect)
    if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->Enabled()) n.mask = true;
  if (parent < 0) {
    Canvas* canvas = go.GetComponent<Canvas>();
    n.ownRect = CenteredRect(canvas->Size());
  }
  // The pointer into nodes_ is used only during this call, because the push_back below may
  // reallocate the vector. That is also why nodes refer to their parent by index.
  Place(n, parent >= 0 ? &nodes_[static_cast<std::size_t>(parent)] : nullptr, parent < 0);
  const int self = static_cast<int>(nodes_.size());
  nodes_.push_back(n);
  // An object's graphics are listed before those of its children, and siblings follow in child
  // order.
  for (auto& c : go.Components())
    if (auto* g = ComponentCast<Graphic>(c.get()); g && g->Enabled() && !g->IsDestroying())
      out.push_back({Ref<Graphic>(g), sortingOrder});
  for (Transform* child : go.transform().Children()) Walk(child->gameObject(), self, out, sortingOrder);
}

void UiLayout::Full(std::vector<DrawItem>& drawList) {
  CurrentRoots(roots_);
  width_ = Screen::Width();
  height_ = Screen::Height();
  nodes_.clear();
  drawList.clear();
  for (const Root& root : roots_) {
    Transform& t = root.canvas->transform();
    // A screen-space canvas covers the window: its centre at the screen's centre, one canvas
    // unit = s pixels.
    const float s = root.scale;
    t.SetLocalPosition({static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f, 0});
    t.SetLocalRotation(Quaternion::Identity());
    t.SetLocalScale({s, s, 1});
    Walk(root.canvas->gameObject(), -1, drawList, root.sortingOrder);
  }
  // Read after the walk, so the positions the pass itself has set do not count as changes in the
  // next Update.
  laidOutAt_ = Transform::ChangeClock();
}

bool UiLayout::Update() {
  // The cheap pass keeps the nodes and draw list of the last Full. It returns false, before
  // placing anything, when the screen size, the set, order or scale of the root canvases, or a
  // root's transform has changed; Full must then run.
  if (width_ != Screen::Width() || height_ != Screen::Height()) return false;
  CurrentRoots(rootsNow_);
  const std::vector<Root>& roots = rootsNow_;
  if (roots.size() != roots_.size()) return false;
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (roots[i].canvas != roots_[i].canvas || roots[i].sortingOrder != roots_[i].sortingOrder ||
        roots[i].scale != roots_[i].scale || roots[i].canvas->transform().ChangedSince(laidOutAt_))
      return false;
  // Parents come before their children in the walk's order, so a moved parent is placed
  // again before the children it takes along.
  for (Node& n : nodes_) {
    const Node* parent = n.parent >= 0 ? &nodes_[static_cast<std::size_t>(n.parent)] : nullptr;
    // Set afresh for each node, since children read their parent's flag in this same loop. Roots
    // have no parent node and stay unplaced; the check above has already found them unchanged.
    n.placed = parent && (parent->placed || n.transform->ChangedItselfSince(laidOutAt_));
    if (n.placed) Place(n, parent, false);
  }
  laidOutAt_ = Transform::ChangeClock();
  return true;
}

RectTransform& CreateUiObject(std::string name, Transform& parent) {
  GameObject* go = GameObject::Create(std::move(name));
  go->transform().SetParent(&parent, false);
  return *go->AddComponent<RectTransform>();
}

}  // namespace kel
