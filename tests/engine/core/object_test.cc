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

// A class with a second base before its component part, so that its parts lie at different
// places in the object, and a class derived from it.
struct Listener {
  virtual ~Listener() = default;
  virtual int Heard() const = 0;
};
struct Horn : Listener, Behaviour {
  int volume = 3;
  int Heard() const override { return volume; }
};
struct LoudHorn : Horn {
  LoudHorn() { volume = 9; }
};
struct Mirror : Component {};
struct Siren : Horn {};  // met first by the index test below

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

TEST_F(ObjectTest, GetComponentFindsAClassThroughEachOfItsBases) {
  GameObject* go = GameObject::Create("car");
  Mirror* mirror = go->AddComponent<Mirror>();
  LoudHorn* loud = go->AddComponent<LoudHorn>();
  GameObject* other = GameObject::Create("other");
  Horn* plain = other->AddComponent<Horn>();
  for (int pass = 0; pass < 2; ++pass) {  // the second pass reads what the first one learned
    SCOPED_TRACE(pass);
    EXPECT_EQ(go->GetComponent<LoudHorn>(), loud);
    EXPECT_EQ(go->GetComponent<Horn>(), loud);
    EXPECT_EQ(go->GetComponent<Behaviour>(), loud);
    EXPECT_EQ(go->GetComponent<Component>(), mirror);
    EXPECT_EQ(go->GetComponent<Mirror>(), mirror);
    ASSERT_EQ(go->GetComponent<Listener>(), static_cast<Listener*>(loud));
    EXPECT_EQ(go->GetComponent<Listener>()->Heard(), 9);
    EXPECT_EQ(other->GetComponent<LoudHorn>(), nullptr);
    EXPECT_EQ(other->GetComponent<Horn>(), plain);
    ASSERT_NE(other->GetComponent<Listener>(), nullptr);
    EXPECT_EQ(other->GetComponent<Listener>()->Heard(), 3);
    EXPECT_EQ(other->GetComponent<Mirror>(), nullptr);
    EXPECT_EQ(go->GetComponents<Horn>(), std::vector<Horn*>{loud});
    EXPECT_EQ(ComponentCast<Horn>(static_cast<Component*>(mirror)), nullptr);
    EXPECT_EQ(ComponentCast<Horn>(static_cast<Component*>(nullptr)), nullptr);
  }
  GameObject* copy = Instantiate(*go);  // copies are of their original's class
  ASSERT_NE(copy->GetComponent<Listener>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Listener>()->Heard(), 9);
  LoudHorn* copied = copy->GetComponent<LoudHorn>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(GameObject::FindObjectsOfType<Horn>(), (std::vector<Horn*>{loud, plain, copied}));
  EXPECT_EQ(GameObject::FindObjectsOfType<Listener>().size(), 3u);
  Destroy(loud);  // being destroyed: no longer found, through any base
  EXPECT_EQ(go->GetComponent<Horn>(), nullptr);
  EXPECT_EQ(go->GetComponent<Behaviour>(), nullptr);
  EXPECT_EQ(go->GetComponent<Component>(), mirror);
  EXPECT_EQ(GameObject::FindObjectsOfType<Horn>(), (std::vector<Horn*>{plain, copied}));
}

// The index by a base type is kept over changes to classes known not to be of it, and a class
// it has never met is looked at.
TEST_F(ObjectTest, FindObjectsOfTypeByABaseSeesEachClassOfIt) {
  Horn* plain = GameObject::Create("plain")->AddComponent<Horn>();
  EXPECT_EQ(GameObject::FindObjectsOfType<Horn>(), std::vector<Horn*>{plain});
  GameObject* wheel = GameObject::Create("wheel");
  wheel->AddComponent<Wheel>();
  wheel->SetActive(false);
  EXPECT_EQ(GameObject::FindObjectsOfType<Horn>(), std::vector<Horn*>{plain});
  Siren* siren = GameObject::Create("siren")->AddComponent<Siren>();
  EXPECT_EQ(GameObject::FindObjectsOfType<Horn>(), (std::vector<Horn*>{plain, siren}));
  EXPECT_EQ(GameObject::FindObjectsOfType<Wheel>(), std::vector<Wheel*>{});
  siren->gameObject().SetActive(false);
  wheel->SetActive(true);
  EXPECT_EQ(GameObject::FindObjectsOfType<Horn>(), std::vector<Horn*>{plain});
  EXPECT_EQ(GameObject::FindObjectsOfType<Wheel>().size(), 1u);
  plain->gameObject().SetActive(false);
  plain->gameObject().SetActive(true);  // a second change of the same class
  EXPECT_EQ(GameObject::FindObjectsOfType<Horn>(), std::vector<Horn*>{plain});
  Destroy(&plain->gameObject());
  EXPECT_EQ(GameObject::FindObjectsOfType<Horn>(), std::vector<Horn*>{});
}

// Systems are remembered by type; a system added later is found from then on.
TEST_F(ObjectTest, SystemsAreFoundByTypeAfterEachAddition) {
  struct Counter : System {};
  struct Special : Counter {};
  auto count = [this] {
    int n = 0;
    engine->ForEachSystem<Counter>([&n](Counter&) { ++n; });
    return n;
  };
  EXPECT_EQ(engine->GetSystem<Counter>(), nullptr);
  EXPECT_EQ(count(), 0);
  Counter& first = engine->AddSystem(std::make_unique<Counter>());
  EXPECT_EQ(engine->GetSystem<Counter>(), &first);
  EXPECT_EQ(engine->GetSystem<Special>(), nullptr);
  EXPECT_EQ(count(), 1);
  Special& special = engine->AddSystem(std::make_unique<Special>());
  EXPECT_EQ(engine->GetSystem<Counter>(), &first) << "the first added";
  EXPECT_EQ(engine->GetSystem<Special>(), &special);
  EXPECT_EQ(count(), 2);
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
