// Transforms' change stamps: every way of moving, turning, scaling or re-parenting a transform
// or one of its ancestors shows as a change since an earlier stamp; reading them does not. And
// the world poses kept between reads follow every such change.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace kel {
namespace {

class TransformStampTest : public test::EngineTest {
 protected:
  // Another root, and a root with a middle and a leaf under it.
  struct Chain {
    Transform &other, &top, &mid, &leaf;
  };
  static Chain MakeChain() {
    Transform& other = GameObject::Create("Other")->transform();
    Transform& top = GameObject::Create("Top")->transform();
    Transform& mid = GameObject::Create("Mid")->transform();
    Transform& leaf = GameObject::Create("Leaf")->transform();
    mid.SetParent(&top);
    leaf.SetParent(&mid);
    return {other, top, mid, leaf};
  }
  // A change to the hierarchy, and whether the stamp under test shows it.
  struct Case {
    const char* name;
    std::function<void()> change;
    bool shows;
  };
};

TEST_F(TransformStampTest, EveryChangeOfTheHierarchyAboveShowsAndReadsDoNot) {
  GameObject* other = GameObject::Create("Other");
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child");
  child->transform().SetParent(&root->transform());
  Transform& r = root->transform();
  Transform& c = child->transform();
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"reads", [&] { (void)c.Position(), (void)c.Rotation(), (void)c.LossyScale(), (void)c.LocalToWorldMatrix(); }, false},
      {"another root moves", [&] { other->transform().SetPosition({1, 2, 3}); }, false},
      {"local position", [&] { c.SetLocalPosition({1, 0, 0}); }, true},
      {"local rotation", [&] { c.SetLocalRotation(Quaternion::Euler({0, 30, 0})); }, true},
      {"local euler angles", [&] { c.SetLocalEulerAngles({0, 40, 0}); }, true},
      {"local scale", [&] { c.SetLocalScale({2, 2, 2}); }, true},
      {"world position", [&] { c.SetPosition({0, 5, 0}); }, true},
      {"world rotation", [&] { c.SetRotation(Quaternion::Euler({10, 0, 0})); }, true},
      {"translate", [&] { c.Translate({0, 0, 1}); }, true},
      {"rotate about local axes", [&] { c.Rotate({0, 5, 0}); }, true},
      {"rotate about world axes", [&] { c.Rotate({0, 5, 0}, true); }, true},
      {"look at", [&] { c.LookAt({10, 0, 10}); }, true},
      {"the parent moves", [&] { r.SetPosition({4, 0, 0}); }, true},
      {"the parent scales", [&] { r.SetLocalScale({3, 1, 1}); }, true},
      {"re-parented", [&] { c.SetParent(&other->transform()); }, true},
      {"the new parent turns", [&] { other->transform().Rotate({0, 90, 0}); }, true},
      {"the old parent moves", [&] { r.SetPosition({9, 0, 0}); }, false},
      {"made a root", [&] { c.SetParent(nullptr); }, true},
  };
  for (const Case& k : cases) {
    std::uint64_t stamp = Transform::ChangeClock();
    k.change();
    EXPECT_EQ(c.ChangedSince(stamp), k.shows) << k.name;
    EXPECT_FALSE(c.ChangedSince(Transform::ChangeClock())) << k.name << ": nothing after the latest stamp";
  }
}

// The world pose as worked out afresh from the local values up the hierarchy.
Matrix4 WorldMatrixAfresh(const Transform& t) {
  Matrix4 local = Matrix4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  return t.Parent() ? WorldMatrixAfresh(*t.Parent()) * local : local;
}
Quaternion WorldRotationAfresh(const Transform& t) {
  return t.Parent() ? (WorldRotationAfresh(*t.Parent()) * t.LocalRotation()).Normalized() : t.LocalRotation();
}

// World poses are kept between reads; after any change up the hierarchy they read as afresh.
TEST_F(TransformStampTest, WorldPosesReadAfterEachChangeAboveAreCurrent) {
  const Chain chain = MakeChain();
  Transform &t = chain.top, &m = chain.mid, &l = chain.leaf;
  Transform* other = &chain.other;
  l.SetLocalPosition({1, 2, 3});
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"the top moves", [&] { t.SetPosition({4, 0, 0}); }},
      {"the top turns", [&] { t.Rotate({0, 30, 0}); }},
      {"the middle scales", [&] { m.SetLocalScale({2, 1, 1}); }},
      {"the middle turns", [&] { m.SetLocalEulerAngles({10, 0, 20}); }},
      {"the leaf moves in world space", [&] { l.SetPosition({0, 5, 0}); }},
      {"the middle is re-parented", [&] { m.SetParent(other); }},
      {"the new parent moves", [&] { other->SetLocalPosition({0, 0, 7}); }},
      {"the leaf is made a root", [&] { l.SetParent(nullptr); }},
  };
  for (const auto& [name, change] : changes) {
    (void)l.Position(), (void)l.Rotation(), (void)l.LocalToWorldMatrix(), (void)l.WorldToLocalMatrix();  // kept from here
    change();
    const Matrix4 expected = WorldMatrixAfresh(l), got = l.LocalToWorldMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(got.m[i], expected.m[i]) << name << ", element " << i;
    const Quaternion r = l.Rotation(), q = WorldRotationAfresh(l);
    EXPECT_TRUE(r.x == q.x && r.y == q.y && r.z == q.z && r.w == q.w) << name;
    const Vector3 p = l.Position(), at = l.Parent() ? WorldMatrixAfresh(*l.Parent()).MultiplyPoint(l.LocalPosition()) : l.LocalPosition();
    EXPECT_TRUE(p == at) << name;
    const Matrix4 inverse = l.WorldToLocalMatrix(), inverseAfresh = WorldMatrixAfresh(l).InverseAffine();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(inverse.m[i], inverseAfresh.m[i]) << name << ", inverse element " << i;
  }
}

TEST_F(TransformStampTest, ANewTransformCountsAsChanged) {
  std::uint64_t stamp = Transform::ChangeClock();
  GameObject* go = GameObject::Create("New");
  EXPECT_TRUE(go->transform().ChangedSince(stamp));
}

// A root's subtree stamp shows every change below it, a transform leaving it and the root's own
// change; not a change elsewhere or a read. While it shows nothing, nothing below changed.
TEST_F(TransformStampTest, ARootShowsEveryChangeBelowItAndEveryTransformLeavingIt) {
  const Chain chain = MakeChain();
  Transform &r = chain.top, &m = chain.mid, &l = chain.leaf, &other = chain.other;
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"reads", [&] { (void)l.Position(), (void)l.Rotation(), (void)m.LossyScale(); }, false},
      {"another root moves", [&] { other.SetPosition({1, 2, 3}); }, false},
      {"the leaf moves", [&] { l.SetLocalPosition({1, 0, 0}); }, true},
      {"the middle turns", [&] { m.Rotate({0, 5, 0}); }, true},
      {"the root scales", [&] { r.SetLocalScale({2, 2, 2}); }, true},
      {"the leaf leaves for another root", [&] { l.SetParent(&other); }, true},
      {"the leaf, elsewhere now, moves", [&] { l.SetLocalPosition({0, 3, 0}); }, false},
      {"the leaf comes back", [&] { l.SetParent(&m); }, true},
      {"the middle is made a root", [&] { m.SetParent(nullptr); }, true},
      {"the old middle moves", [&] { m.SetPosition({5, 0, 0}); }, false},
      {"the root goes under the old middle", [&] { r.SetParent(&m); }, true},
  };
  for (const Case& k : cases) {
    std::uint64_t stamp = Transform::ChangeClock();
    k.change();
    EXPECT_EQ(r.SubtreeChangedSince(stamp), k.shows) << k.name;
    EXPECT_FALSE(r.SubtreeChangedSince(Transform::ChangeClock())) << k.name << ": nothing after the latest stamp";
  }
}

}  // namespace
}  // namespace kel
