#include <gmock/gmock.h>

#include "drive/Screen.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/Image.h"
#include "platform/scene/Png.h"
#include "platform/scene/Stage.h"
#include "support/TestRun.h"

namespace platform {
namespace {

Bitmap bitmapOf(PixelSize size, std::initializer_list<Color> colors) {
    Bitmap bitmap{size, {}};
    for (const Color color : colors) {
        for (const Color channel : {color >> 16U, color >> 8U, color, Color{0xFF}}) {
            bitmap.pixels.push_back(static_cast<std::uint8_t>(channel));
        }
    }
    return bitmap;
}

Texture textureOf(PixelSize size, std::initializer_list<Color> colors) {
    return Texture(std::make_shared<TexturePage>(bitmapOf(size, colors)));
}

class Rendering : public testing::Test {
protected:
    void expectPixels(std::initializer_list<std::pair<Point, Color>> expected) {
        const Bitmap picture = screen.capture();
        for (const auto& [at, color] : expected) {
            const auto first = static_cast<std::size_t>(4 * (at.y * picture.size.width + at.x));
            for (unsigned channel = 0; channel < 3; ++channel) {
                EXPECT_NEAR(picture.pixels[first + channel], (color >> (16 - 8 * channel)) & 0xFFU, 2)
                    << "channel " << channel << " at " << at.x << ", " << at.y;
            }
        }
    }

    drive::Screen screen;
    test::TestRun run{{}, {.facts = {.screen = {100, 100}}}};
    Stage& stage = Stage::inst();
};

TEST_F(Rendering, BlendsNormallyByMultiplyingAndNotAtAll) {
    stage.add<Quad>(100, 100, 0x80C040);
    double x = 0;
    for (const BlendMode blend : {BlendMode::normal, BlendMode::multiply, BlendMode::none}) {
        const auto group = stage.add<Sprite>();
        group->add<Quad>(10, 10, 0xFF8000)->setAlpha(0.5);
        group->setBlendMode(blend);
        group->flatten();
        group->setX(std::exchange(x, x + 10));
    }
    expectPixels({{{5, 5}, 0xC0A020}, {{15, 5}, 0x809020}, {{25, 5}, 0x804000}, {{5, 95}, 0x80C040}});
}

TEST_F(Rendering, SlicesKeepTheirCornersAndTilesRepeat) {
    constexpr Color R = 0xFF0000;
    constexpr Color G = 0x00FF00;
    constexpr Color B = 0x0000FF;
    const auto slices =
        stage.add<SliceImage>(textureOf({4, 4}, {R, G, G, R, G, B, B, G, G, B, B, G, R, G, G, R}), Rect{1, 1, 2, 2});
    slices->setSize(60, 40);
    const auto tiles = stage.add<TiledImage>(textureOf({2, 1}, {R, G}));
    tiles->setY(50);
    tiles->setSize(5, 3);
    expectPixels({{{0, 0}, R}, {{59, 39}, R}, {{30, 0}, G}, {{59, 20}, G}, {{30, 20}, B}, {{60, 20}, BLACK}});
    expectPixels({{{2, 52}, R}, {{3, 52}, G}, {{4, 52}, R}, {{5, 52}, BLACK}});
}

TEST_F(Rendering, AFlattenedGroupShowsLaterChangesAndItsClip) {
    const auto group = stage.add<Sprite>();
    const auto quad = group->add<Quad>(50, 50);
    group->setClip(Rect{0, 0, 20, 20});
    group->flatten();
    screen.draw();
    quad->setColor(0x0000FF);
    group->setPosition(10, 10);
    expectPixels({{{29, 29}, 0x0000FF}, {{30, 29}, BLACK}, {{29, 30}, BLACK}});
}

TEST_F(Rendering, PicturesOfOneAtlasShareADrawCallUnlessSomethingLiesBetween) {
    const Texture atlas = textureOf({2, 1}, {0xFF0000, 0x00FF00});
    const auto put = [&](const Texture& texture, double x) {
        const auto image = stage.add<Image>(texture);
        image->setSize(10, 10);
        image->setSmoothing(Smoothing::none);
        image->setX(x);
    };
    for (int index = 0; index < 6; ++index) {
        put(atlas.sub({index % 2 * 1.0, 0, 1, 1}), index * 5);
    }
    EXPECT_EQ(screen.draw(), 1);
    put(Texture::white(), 50);
    put(atlas, 70);
    EXPECT_EQ(screen.draw(), 2);
    put(atlas.sub({0, 0, 1, 1}), 55);
    EXPECT_EQ(screen.draw(), 3);
    expectPixels({{{52, 5}, WHITE}, {{57, 5}, 0xFF0000}});
}

TEST_F(Rendering, TexturesComeBackAfterALostContextAndAResize) {
    test::putFile(run.documents() / "red.png", encodePng(bitmapOf({1, 1}, {0xFF0000})));
    stage.add<Image>(loadTextureNow(run.documents() / "red.png"))->setSize(50, 100);
    stage.add<Quad>(10, 10, 0x00FF00);
    screen.draw();

    run.device().send(input::Resize{{200, 200}});
    run.frames(1);
    stage.setViewport({0, 0, 200, 200});
    expectPixels({{{99, 199}, 0xFF0000}, {{100, 199}, BLACK}, {{19, 19}, 0x00FF00}});
}

}  // namespace
}  // namespace platform
