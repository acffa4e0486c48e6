#pragma once

#include "framework/controls/Controls.h"

/// Skins and ready-made controls. The skins come from the current launcher's assets: where there is no launcher or no
/// such texture, a skin function gives null, or the empty texture.
namespace lv::ControlFactory {

inline constexpr platform::Color DEFAULT_TEXT_COLOR = 0xFFFFFF;
inline constexpr platform::Color DEFAULT_DISABLED_TEXT_COLOR = 0x888888;
inline constexpr std::string_view DEFAULT_FONT_NAME = "BM-Roboto-Regular";
inline constexpr std::string_view NAME_SKIN_DEFAULT = "Skin-ffffff";
inline constexpr std::string_view NAME_SKIN_LOADING_FORGROUND = "Skin-ffffff";
inline constexpr std::string_view NAME_SKIN_LOADING_BACKGROUND = "Skin-242323";

/// Makes the bitmap font every control's default.
void initDefaults();

/// The middle of the named texture, which stretches without blurring at its edges.
platform::Texture getSkinTexture(std::string_view name = NAME_SKIN_DEFAULT);
platform::Ref<platform::Image> createSkinImage(std::string_view name = NAME_SKIN_DEFAULT);
/// Invisible and fully transparent.
platform::Ref<platform::Image> createPlaceholderSkin();
platform::Ref<platform::Image> createTintedSkin(double width, double height, platform::Color color, double alpha = 1);

std::shared_ptr<platform::BitmapFont> defaultBitmapFont();
platform::TextFormat defaultFontFormat();
platform::TextFormat defaultDisabledFontFormat();
TextRenderer defaultBitmapTextRendererFactory();

platform::Ref<ScrollBar> horizontalScrollBarFactory();
platform::Ref<IconButton> createEmptyButton();

}  // namespace lv::ControlFactory
