// Handles, look-ups, messages and copies of objects.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/engine_fixture.h"

namespace kel::test {
namespace {

struct Wheel : Behaviour {};

struct Car : Behaviour {
  Ref<Wheel> wheel;
  std::string lastMessage;
  int starts = 0;
  Car() {
    RegisterMessage("StartEngine", &Car::StartEngine);
    RegisterMessage("Say", &Car::Say);
  }
  void StartEngine() { ++starts; }
  void Say(const std::string& text) { lastMessage = text; }
  void RemapReferences(const ObjectRemap& remap) override { wheel.Remap(remap); }
};

class ObjectTest : public EngineTest {
 protected:
  void SetUp() override { LoadScene("Objects"); }
};

TEST_F(ObjectTest, RefReadsNullAfterDestroyAndAfterSceneLoad) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  Ref<GameObject> refA(a), refB(b);
  Destroy(a);
  EXPECT_TRUE(refA);  // until the end of the frame
  Frames(1);
  EXPECT_FALSE(refA);
  EXPECT_EQ(refA.Get(), nullptr);
  EXPECT_TRUE(refB);
  LoadScene("Other");
  EXPECT_FALSE(refB);
}

TEST_F(ObjectTest, DontDestroyOnLoadSurvivesWithItsChildren) {
  GameObject* hub = GameObject::Create("PluginManager");
  GameObject* child = GameObject::Create("child");
  child->transform().SetParent(&hub->transform());
  DontDestroyOnLoad(child);  // marks its root
  Ref<GameObject> hubRef(hub), childRef(child);
  SceneManager::LoadScene("Objects");
  Frames(1);
  EXPECT_TRUE(hubRef);
  EXPECT_TRUE(childRef);
  EXPECT_EQ(GameObject::Find("PluginManager"), hub);
}

TEST_F(ObjectTest, FindByNamePathTagAndType) {
  GameObject* root = GameObject::Create("Canvas");
  GameObject* panel = GameObject::Create("Panel");
  panel->transform().SetParent(&root->transform());
  GameObject* button = GameObject::Create("Button");
  button->transform().SetParent(&panel->transform());
  button->SetTag("Player");
  button->AddComponent<Wheel>();

  EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
  EXPECT_EQ(GameObject::Find("Button"), button);
  EXPECT_EQ(GameObject::Find("Panel/Button"), nullptr);  // a path starts at a root
  EXPECT_EQ(root->transform().Find("Panel/Button"), &button->transform());
  EXPECT_EQ(&root->transform().GetChild(0), &panel->transform());
  EXPECT_EQ(&button->transform().Root(), &root->transform());
  EXPECT_EQ(GameObject::FindWithTag("Player"), button);
  EXPECT_NE(root->GetComponentInChildren<Wheel>(), nullptr);
  EXPECT_NE(GameObject::FindObjectOfType<Wheel>(), nullptr);

  panel->SetActive(false);  // inactive objects are not found
  EXPECT_EQ(GameObject::Find("Button"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Wheel>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Wheel>(true), nullptr);
  EXPECT_EQ(GameObject::FindObjectOfType<Wheel>(), nullptr);
}

// The look-up by type is kept between changes; each kind of change must show in the next one.
TEST_F(ObjectTest, FindObjectsOfTypeFollowsEveryChangeOfTheScene) {
  auto wheels = [] { return GameObject::FindObjectsOfType<Wheel>(); };
  GameObject* a = GameObject::Create("a");
  Wheel* wa = a->AddComponent<Wheel>();
  GameObject* b = GameObject::Create("b");
  EXPECT_EQ(wheels(), (std::vector<Wheel*>{wa}));
  Wheel* wb = b->AddComponent<Wheel>();  // a component added
  EXPECT_EQ(wheels(), (std::vector<Wheel*>{wa, wb}));
  EXPECT_EQ(GameObject::FindObjectsOfType<Car>(), std::vector<Car*>{}) << "each type has its own list";

  a->SetActive(false);  // deactivated, then found again
  EXPECT_EQ(wheels(), (std::vector<Wheel*>{wb}));
  EXPECT_EQ(GameObject::FindObjectsOfType<Wheel>(true).size(), 2u);
  a->SetActive(true);
  EXPECT_EQ(wheels(), (std::vector<Wheel*>{wa, wb}));

  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  b->transform().SetParent(&parent->transform());  // under an inactive parent
  EXPECT_EQ(wheels(), (std::vector<Wheel*>{wa}));
  b->transform().SetParent(nullptr);
  EXPECT_EQ(wheels(), (std::vector<Wheel*>{wa, wb}));

  Destroy(wa);  // a component destroyed: gone at once, before the frame ends
  EXPECT_EQ(wheels(), (std::vector<Wheel*>{wb}));
  Destroy(b);  // an object destroyed
  EXPECT_EQ(wheels(), std::vector<Wheel*>{});
  engine->RunFrame();
  Wheel* wc = GameObject::Create("c")->AddComponent<Wheel>();  // made after the destroys
  EXPECT_EQ(wheels(), (std::vector<Wheel*>{wc}));
}

TEST_F(ObjectTest, SendMessageReachesHandlersByName) {
  GameObject* go = GameObject::Create("Vehicle");
  Car* car = go->AddComponent<Car>();
  car->SetEnabled(false);  // disabled behaviours still hear messages
  SendMessage("Vehicle", "StartEngine");
  SendMessage("Vehicle", "Say", "hello");
  SendMessage("Vehicle", "NoSuchMethod");  // not an error
  SendMessage("Nobody", "StartEngine");
  EXPECT_EQ(car->starts, 1);
  EXPECT_EQ(car->lastMessage, "hello");
}

TEST_F(ObjectTest, PostedMessageArrivesOnTheMainThreadNextFrame) {
  Car* car = GameObject::Create("PluginManager")->AddComponent<Car>();
  std::thread([this] { engine->PostMessage("PluginManager", "Say", "from java"); }).join();
  EXPECT_EQ(car->lastMessage, "");
  Frames(1);
  EXPECT_EQ(car->lastMessage, "from java");
}

TEST_F(ObjectTest, InstantiateCopiesTheHierarchyAndRemapsInnerHandles) {
  GameObject* tmpl = GameObject::Create("C3");
  GameObject* wheelObj = GameObject::Create("wheel");
  wheelObj->transform().SetParent(&tmpl->transform());
  wheelObj->transform().SetLocalPosition({1, 0, 2});
  Car* car = tmpl->AddComponent<Car>();
  car->wheel = wheelObj->AddComponent<Wheel>();
  tmpl->SetActive(false);

  GameObject* copy = Instantiate(*tmpl, {10, 0, 0}, Quaternion::Euler(0, 90, 0));
  copy->SetActive(true);
  Car* copiedCar = copy->GetComponent<Car>();
  ASSERT_NE(copiedCar, nullptr);
  ASSERT_TRUE(copiedCar->wheel);
  EXPECT_EQ(&copiedCar->wheel->gameObject(), &copy->transform().GetChild(0).gameObject());
  EXPECT_NE(copiedCar->wheel.Get(), car->wheel.Get());
  Vector3 wheelPos = copy->transform().GetChild(0).Position();  // (1, 0, 2) turned 90° about Y
  EXPECT_NEAR(wheelPos.x, 12.f, 1e-4f);
  EXPECT_NEAR(wheelPos.z, -1.f, 1e-4f);
  SendMessage("C3", "StartEngine");  // handlers were copied too; the template is inactive
  EXPECT_EQ(copiedCar->starts, 1);
  EXPECT_EQ(car->starts, 0);
}

TEST_F(ObjectTest, SetParentKeepsWorldPlacement) {
  GameObject* parent = GameObject::Create("p");
  parent->transform().SetPosition({5, 0, 0});
  parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject* child = GameObject::Create("c");
  child->transform().SetPosition({5, 0, 3});
  child->transform().SetParent(&parent->transform());
  Vector3 p = child->transform().Position();
  EXPECT_NEAR(p.x, 5.f, 1e-4f);
  EXPECT_NEAR(p.z, 3.f, 1e-4f);
  Vector3 local = child->transform().LocalPosition();  // 3 ahead in world is -3 along local x
  EXPECT_NEAR(local.x, -3.f, 1e-4f);
  EXPECT_NEAR(local.z, 0.f, 1e-4f);
}

}  // namespace
}  // namespace kel::test
