// Transform: an object's place in the hierarchy and in the world.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace kel {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Hierarchy. Children keep the order in which they were added (sibling order).
  Transform* Parent() const { return parent_; }
  /// Re-parents; with `keepWorld` the world position, rotation and scale stay as they are.
  /// A null parent makes this a root. Refuses (and asserts) a parent inside this subtree.
  void SetParent(Transform* parent, bool keepWorld = true);
  Transform& Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  /// The i-th child; asserts on an index out of range.
  Transform& GetChild(int index) const;
  /// The descendant at `path` ("a/b/c", names of children level by level), or null.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;
  const std::vector<Transform*>& Children() const { return children_; }

  // Local space: relative to the parent.
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
  }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion r) {
    localRotation_ = r.Normalized();
    Touch();
  }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) {
    localRotation_ = Quaternion::Euler(deg);
    Touch();
  }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
  }

  // World space.
  Vector3 Position() const;
  void SetPosition(Vector3 positionWS);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotationWS);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  /// World scale, ignoring any shear from rotated, unevenly scaled parents.
  Vector3 LossyScale() const;
  void SetPositionAndRotation(Vector3 positionWS, Quaternion rotationWS);

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Left() const { return -Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

  /// Moves by `offset`, in world space or (by default, like game engines) in local axes.
  void Translate(Vector3 offset, bool worldSpace = false);
  /// Turns by Euler degrees about the local axes (or world axes).
  void Rotate(Vector3 eulerDeg, bool worldSpace = false);
  /// Turns so that forward points at `targetWS`.
  void LookAt(Vector3 targetWS, Vector3 up = Vector3::Up());

  Matrix4 LocalToWorldMatrix() const;

  // Change stamps, for systems that keep copies of world poses (physics): every change of a
  // transform's local values or parent takes the next number of one process-wide count.
  /// The latest stamp handed out (0 before any change).
  static std::uint64_t ChangeClock() { return changeClock_; }
  /// Whether this transform or an ancestor changed after `stamp` (an earlier ChangeClock()):
  /// if not, its world position, rotation and scale are exactly what they were then.
  bool ChangedSince(std::uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->lastChange_ > stamp) return true;
    return false;
  }
  /// Whether this transform's own local values or parent changed after `stamp`.
  bool ChangedItselfSince(std::uint64_t stamp) const { return lastChange_ > stamp; }
  /// Whether this transform or one below it changed after `stamp`, or one left it since.
  bool SubtreeChangedSince(std::uint64_t stamp) const { return subtreeChange_ > stamp; }
  Matrix4 WorldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 pointLS) const { return LocalToWorldMatrix().MultiplyPoint(pointLS); }
  Vector3 InverseTransformPoint(Vector3 pointWS) const { return WorldToLocalMatrix().MultiplyPoint(pointWS); }
  Vector3 TransformDirection(Vector3 dirLS) const { return Rotation() * dirLS; }
  Vector3 InverseTransformDirection(Vector3 dirWS) const { return Rotation().Inverse() * dirWS; }

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  void Touch() {
    lastChange_ = ++changeClock_;
    for (Transform* t = this; t; t = t->parent_) t->subtreeChange_ = lastChange_;
  }

  // Process-wide, like the handles' generations, so a stamp read in one engine never passes
  // for a later change in the next. Main thread only, as transforms are.
  inline static std::uint64_t changeClock_ = 0;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  std::uint64_t lastChange_ = ++changeClock_;  // a new transform counts as changed
  std::uint64_t subtreeChange_ = lastChange_;   // the latest change here or below, or of a child leaving
  // The world matrix, its inverse and the world rotation as last worked out, and the change
  // clock then (0: none).
  // They hold while nothing up the hierarchy changed since (ChangedSince).
  mutable Matrix4 worldMatrix_, worldInverse_;
  mutable Quaternion worldRotation_;
  mutable std::uint64_t worldMatrixAt_ = 0, worldInverseAt_ = 0, worldRotationAt_ = 0;
};

}  // namespace kel
