// The game's pictures are recipes until something reads or shows them: painting in bands gives
// the same bytes as painting whole, the UI art and a level's pages are made without painting,
// and a page's picture read later is painted then.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/art/picture.h"
#include "game/art/ui_art.h"
#include "game/result/level_complete.h"
#include "tests/game/gameplay/level_fixture.h"

namespace kelvora {
namespace {

using kel::Color;

// Every kind of stroke the pictures use, across band edges.
void Sampler(art::Picture& p) {
  p.Shadow(art::RoundBox(40, 30, 30, 20, 8), {0, 0, 0, 0.5f}, 6);
  p.FillVertical(art::RoundBox(40, 28, 30, 20, 8), {1, 0.5f, 0.2f, 1}, {0.2f, 0.3f, 0.9f, 1}, 8, 48);
  p.Fill(art::Ring(art::Circle(40, 28, 14), 2), {1, 1, 1, 0.7f});
  p.Clip(0, 20, 80, 40);
  p.FillWith(art::Circle(60, 30, 18), [](float x, float y) { return Color{x / 80, y / 60, 0.5f, 0.8f}; });
  p.NoClip();
  p.Mask(art::RoundBox(40, 30, 38, 28, 10));
  for (int y = 0; y < 60; y += 7) p.Blend(5, y, {0, 1, 0, 1}, 0.5f);
}

TEST(PictureTest, PaintingInBandsGivesTheBytesOfPaintingWhole) {
  auto whole = art::Painted(80, 60, "whole", Sampler, art::kWholePicture);
  for (int rows : {1, 7, 16, 59}) {
    auto banded = art::Painted(80, 60, "banded", Sampler, rows);
    EXPECT_EQ(banded->Pixels(), whole->Pixels()) << rows << " rows a band";
  }
  art::Picture direct(80, 60);
  Sampler(direct);
  EXPECT_EQ(direct.ToRgba(), whole->Pixels());
}

TEST(PictureTest, TheUiArtIsMadeWithoutPaintingAndPaintedWhenRead) {
  auto art = MakeUiArt();
  const auto sprites = Sprites(*art);
  ASSERT_EQ(sprites.size(), 50u);
  for (const auto& s : sprites) {
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->GetTexture()->IsPainted()) << s->Name();
    EXPECT_FALSE(s->GetTexture()->HasPixels()) << s->Name() << " was painted before anything needed it";
  }
  // The green button's middle is green once read.
  const auto& button = *art->buttonGreen->GetTexture();
  const std::uint32_t middle = button.PixelAt(button.Width() / 2, button.Height() / 2);
  EXPECT_GT(middle >> 16 & 0xFF, middle >> 24) << "more green than red";
  EXPECT_EQ(middle & 0xFF, 0xFFu) << "opaque";
}

class LevelPicturesTest : public LevelTest {};

TEST_F(LevelPicturesTest, AHeadlessLevelPaintsNoPictureAndAPageReadLaterIsPainted) {
  LoadStuntLevel();
  int painted = 0, recipes = 0;
  for (kel::Image* image : kel::GameObject::FindObjectsOfType<kel::Image>(true))
    if (image->sprite && image->sprite->GetTexture()->IsPainted()) {
      ++recipes;
      if (image->sprite->GetTexture()->HasPixels()) ++painted;
    }
  EXPECT_GT(recipes, 20);
  EXPECT_EQ(painted, 0) << "nothing is drawn headless, so nothing needs painting";

  // The result page's card, read as a test reads it, is there when asked for.
  LevelComplete* page = LevelComplete::obj.Get();
  ASSERT_NE(page, nullptr);
  kel::Transform* card = page->LCPage->transform().Find("Card");
  ASSERT_NE(card, nullptr);
  const auto& texture = *card->gameObject().GetComponent<kel::Image>()->sprite->GetTexture();
  EXPECT_EQ(texture.PixelAt(texture.Width() / 2, texture.Height() / 2) & 0xFF, 247u) << "the card's 0.97 alpha";

  // UI art painted and still not shown over the next scene is let go when that one unloads,
  // and painted again when read.
  const auto& pause = *ArtLibrary::Get().iconPause->GetTexture();
  const std::uint32_t middle = pause.PixelAt(64, 64);
  LoadScene("Empty");
  EXPECT_TRUE(pause.HasPixels()) << "the next scene may show it";
  LoadScene("Empty Again");
  EXPECT_FALSE(pause.HasPixels());
  EXPECT_EQ(pause.PixelAt(64, 64), middle);
}

}  // namespace
}  // namespace kelvora
