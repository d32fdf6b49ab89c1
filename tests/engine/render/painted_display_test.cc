// Painted textures in a window: the renderer lets their pixels go once it holds its own copy,
// and a picture shown again after the renderer dropped its copy is painted again, not blank.
// Textures whose pixels cannot be painted again keep them.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/engine/render/display_fixture.h"

namespace kel::test {
namespace {

class PaintedDisplayTest : public DisplayTest {
 protected:
  void SetUp() override {
    OpenWindow(320, 240);
    engine->AddSystem(std::make_unique<EventSystem>());
    LoadScene("page", [this] {
      GameObject* canvas = &CameraAndCanvas({320, 240});
      painted = std::make_shared<Texture>(8, 8, Texture::Painter([this] {
        ++paintings;
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 64; ++i) rgba.insert(rgba.end(), {255, 160, 0, 255});  // orange
        return rgba;
      }));
      given = std::make_shared<Texture>(8, 8, std::vector<std::uint8_t>(256, 255));  // white
      Add(canvas->transform(), "Painted", -80, painted);
      Add(canvas->transform(), "Given", 80, given);
    });
  }

  void Add(Transform& parent, std::string name, float x, std::shared_ptr<Texture> texture) {
    RectTransform& rect = CreateUiObject(std::move(name), parent);
    rect.SetSizeDelta({100, 100});
    rect.SetAnchoredPosition({x, 0});
    rect.gameObject().AddComponent<Image>()->sprite = Sprite::FromTexture(std::move(texture));
  }

  Color Middle(const char* name) {
    Rect r = GameObject::Find(std::string("Canvas/") + name)->GetComponent<RectTransform>()->ScreenRect();
    return PixelFromBottom(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
  }

  std::shared_ptr<Texture> painted, given;
  int paintings = 0;
};

bool Near(Color c, Color want) {
  return std::fabs(c.r - want.r) < 0.03f && std::fabs(c.g - want.g) < 0.03f && std::fabs(c.b - want.b) < 0.03f;
}

TEST_F(PaintedDisplayTest, APictureShownAgainAfterItsCopyWasDroppedIsPaintedAgain) {
  const Color orange{1, 160.f / 255, 0, 1};
  Frames(2);
  EXPECT_TRUE(Near(Middle("Painted"), orange));
  EXPECT_EQ(paintings, 1);
  EXPECT_FALSE(painted->HasPixels()) << "the renderer's copy is the only one";
  EXPECT_TRUE(given->HasPixels());

  // Hidden long enough for the renderer to drop its copies, then shown again.
  GameObject* shown[] = {GameObject::Find("Canvas/Painted"), GameObject::Find("Canvas/Given")};
  for (GameObject* go : shown) go->SetActive(false);
  Frames(400);
  for (GameObject* go : shown) go->SetActive(true);
  Frames(2);
  EXPECT_TRUE(Near(Middle("Painted"), orange));
  EXPECT_TRUE(Near(Middle("Given"), Color::White()));
  EXPECT_EQ(paintings, 2);
}

}  // namespace
}  // namespace kel::test
