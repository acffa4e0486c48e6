/*
 * Supplies the look that controls share: skins cut from the launcher's textures, the default text
 * formats, and a few controls built from them. The image functions go through getSkinTexture(),
 * which remembers its finds for the run, and pass a missing skin on as null. The text formats
 * build on one another, from defaultFontFormat() up to the renderer that initDefaults() installs
 * for labels.
 */
#include "framework/controls/ControlFactory.h"

#include "framework/LVMain.h"

namespace lv::ControlFactory {
namespace {

using namespace platform;

constexpr Rect SKIN_REGION{1, 1, 2, 2};

struct Skins {
    std::map<std::string, Texture, std::less<>> byName;
};

}  // namespace

void initDefaults() {
    // Hands over the function and not its result. A label calls it when it is constructed, so a
    // font that becomes available after this call still counts for later labels.
    Label::setDefaultTextRendererFactory(defaultBitmapTextRendererFactory);
}

Texture getSkinTexture(std::string_view name) {
    auto& skin = runState<Skins>().byName[std::string(name)];
    // An empty texture is looked up again on each call, so asking before there is a launcher or
    // before the texture is loaded does not settle the answer. Once found, the cut texture is
    // reused.
    if (auto* launcher = LVMain::current(); !skin && launcher) {
        const Texture whole = launcher->assets().findTexture(name);
        skin = whole ? whole.sub(SKIN_REGION) : whole;
    }
    return skin;
}

Ref<Image> createSkinImage(std::string_view name) {
    const Texture texture = getSkinTexture(name);
    return texture ? make<Image>(texture) : nullptr;
}

Ref<Image> createPlaceholderSkin() {
    // Null without a texture, which IconButton accepts.
    auto skin = createSkinImage();
    if (skin) {
        skin->setVisible(false);
        skin->setAlpha(0);
    }
    return skin;
}

Ref<Image> createTintedSkin(double width, double height, Color color, double alpha) {
    auto skin = createSkinImage();
    if (skin) {
        skin->setSize(width, height);
        skin->setColor(color);
        skin->setAlpha(alpha);
    }
    return skin;
}

std::shared_ptr<BitmapFont> defaultBitmapFont() {
    return BitmapFont::find(DEFAULT_FONT_NAME);
}

TextFormat defaultFontFormat() {
    TextFormat format{.font = DEFAULT_FONT_NAME, .color = DEFAULT_TEXT_COLOR};
    // Without the font the format keeps its own default size.
    if (const auto font = defaultBitmapFont()) {
        format.size = font->size();
    }
    return format;
}

TextFormat defaultDisabledFontFormat() {
    TextFormat format = defaultFontFormat();
    format.color = DEFAULT_DISABLED_TEXT_COLOR;
    return format;
}

TextRenderer defaultBitmapTextRendererFactory() {
    return {.format = defaultFontFormat(), .disabledFormat = defaultDisabledFontFormat(), .snapToPixels = true};
}

Ref<ScrollBar> horizontalScrollBarFactory() {
    constexpr ScrollBar::Style STYLE{
        .height = 6, .paddingTop = 2, .paddingSides = 2, .paddingBottom = 1, .thumbHeight = 4, .minThumbWidth = 60};
    // The size given here is provisional: ScrollBar sets the height to thumbHeight, and show()
    // sets the width. Without a skin the bar has no thumb and never shows.
    return make<ScrollBar>(STYLE, createTintedSkin(60, 10, 0xD2D2D2));
}

Ref<IconButton> createEmptyButton() {
    auto button = make<IconButton>(createPlaceholderSkin());
    button->setPointer(Pointer::hand);
    return button;
}

}  // namespace lv::ControlFactory
