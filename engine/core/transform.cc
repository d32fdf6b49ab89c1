// Transform hierarchy and the local/world conversions.
#include "engine/core/transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace kel {

// Unlinks this transform from its parent's child list and makes it a root; on a root it does
// nothing. The old ancestors are stamped while parent_ still leads to them, because the closing
// Touch walks up from here and no longer reaches them. With the clock at 41, they get 42 and Touch
// then hands out that same 42.
void Transform::DetachFromParent() {
  if (!parent_) return;
  // The hierarchy it leaves changed below too (the stamp Touch takes next).
  for (Transform* t = parent_; t; t = t->parent_) t->subtreeChange_ = changeClock_ + 1;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
  Touch();
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // IsChildOf also counts the transform itself, so this refuses self-parenting as well as a parent
  // further down. The return still protects the hierarchy when asserts are compiled out.
  if (parent && parent->IsChildOf(*this)) {
    assert(false && "SetParent would make a cycle");
    return;
  }
  // The world pose has to be read before detaching, since it is worked out through the old parent
  // chain.
  Vector3 pos = Position();
  Quaternion rot = Rotation();
  Vector3 scale = LossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Detaching stamped the old ancestors; this second stamp marks the new ones.
  Touch();
  if (Engine::HasCurrent()) ++Engine::Current().arrangement_;
  if (keepWorld) {
    SetPositionAndRotation(pos, rot);
    Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
    // Dividing by the new parent's world scale keeps the world scale: 6 under a parent of 2
    // becomes a local 3. An axis where the parent's scale is 0 takes the world value undivided.
    auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
    localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    Touch();
  }
  // Called last, so the owner sees the final parent and local values.
  owner_->OnParentChanged();
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform& Transform::GetChild(int index) const {
  assert(index >= 0 && index < ChildCount() && "GetChild index out of range");
  return *children_[static_cast<std::size_t>(index)];
}

// Walks one name per level, so "a/b" looks for "a" here and then "b" below it. An empty path
// returns this transform. The first sibling with a matching name is taken without backtracking: if
// two children are called "a" and only the second has a "b", the result is null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_)
      if (child->owner_->Name() == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The clamp follows the erase, so the upper bound is the end of the shortened list. Of three
  // children, index 3 becomes 2, which puts this one last; SetAsLastSibling relies on that. No
  // Touch is needed, as sibling order does not affect world poses.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  if (Engine::HasCurrent()) ++Engine::Current().arrangement_;
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->ChildCount());
}

Vector3 Transform::Position() const {
  return parent_ ? parent_->LocalToWorldMatrix().MultiplyPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 positionWS) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(positionWS) : positionWS;
  Touch();
}

Quaternion Transform::Rotation() const {
  if (!parent_) return localRotation_;
  // The cache is stamped with the whole clock, so it stays valid until this transform or an
  // ancestor takes a later stamp. Changes elsewhere in the scene do not invalidate it.
  if (worldRotationAt_ == 0 || ChangedSince(worldRotationAt_)) {
    worldRotation_ = (parent_->Rotation() * localRotation_).Normalized();
    worldRotationAt_ = changeClock_;
  }
  return worldRotation_;
}

void Transform::SetRotation(Quaternion rotationWS) {
  // Rotation multiplies the parent's rotation by the local one, so the parent's inverse goes on
  // the left here.
  localRotation_ = (parent_ ? parent_->Rotation().Inverse() * rotationWS : rotationWS).Normalized();
  Touch();
}

void Transform::SetPositionAndRotation(Vector3 positionWS, Quaternion rotationWS) {
  SetPosition(positionWS);
  SetRotation(rotationWS);
}

Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  // Multiplies axis by axis up to the root on each call; unlike the matrix and the rotation, the
  // result is not cached.
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

void Transform::Translate(Vector3 offset, bool worldSpace) {
  SetPosition(Position() + (worldSpace ? offset : Rotation() * offset));
}

void Transform::Rotate(Vector3 eulerDeg, bool worldSpace) {
  Quaternion q = Quaternion::Euler(eulerDeg);
  // A world turn goes on the left of the world rotation, a local turn on the right of the local
  // one, which needs no parent conversion.
  if (worldSpace)
    SetRotation(q * Rotation());
  else
    SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(Vector3 targetWS, Vector3 up) {
  Vector3 dir = targetWS - Position();
  // A target closer than about 0.00001 units gives no usable direction, so the rotation is left
  // alone.
  if (dir.SqrMagnitude() > 1e-10f) SetRotation(Quaternion::LookRotation(dir, up));
}

Matrix4 Transform::LocalToWorldMatrix() const {
  if (worldMatrixAt_ == 0 || ChangedSince(worldMatrixAt_)) {
    Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    worldMatrixAt_ = changeClock_;
  }
  return worldMatrix_;
}

Matrix4 Transform::WorldToLocalMatrix() const {
  if (worldInverseAt_ == 0 || ChangedSince(worldInverseAt_)) {
    worldInverse_ = LocalToWorldMatrix().InverseAffine();
    worldInverseAt_ = changeClock_;
  }
  return worldInverse_;
}

}  // namespace kel
