#pragma once

#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextField.h"

namespace lv {

/// How a control draws its text.
struct TextRenderer {
    platform::TextFormat format;
    platform::TextFormat disabledFormat;
    bool snapToPixels = false;
};

/// One line of text, centred in a box.
class Label : public platform::Sprite {
public:
    /// For every label made from now on.
    static void setDefaultTextRendererFactory(std::function<TextRenderer()> factory);

    Label(double width, double height);

    const std::string& text() const { return _field->text(); }
    void setText(std::string_view text);
    void setEnabled(bool enabled);

    /// Where the text begins, in the label's own space.
    double textLeft() const { return _field->x() + _field->textBounds().x; }

private:
    TextRenderer _renderer;
    platform::Ref<platform::TextField> _field;
};

/// An icon that sends "triggered" when it is tapped. The button's origin is the icon's centre.
class IconButton : public platform::Sprite {
public:
    /// The skin may be null.
    explicit IconButton(platform::Ref<platform::DisplayObject> skin);

    /// Turns about its centre.
    platform::Image& icon() { return *_icon; }
    void setIcon(platform::Texture texture);

    /// The button takes touches in a square of at least this size.
    void setMinTouchSize(double size);

private:
    platform::Ref<platform::Quad> _touchArea;
    platform::Ref<platform::Image> _icon;
};

/// Shows which part of a horizontal list is in view. It floats over the list, and fades when scrolling stops.
class ScrollBar : public platform::Sprite {
public:
    struct Style {
        double height = 0;
        double paddingTop = 0;
        double paddingSides = 0;
        double paddingBottom = 0;
        double thumbHeight = 0;
        double minThumbWidth = 0;
    };

    /// The thumb may be null.
    ScrollBar(const Style& style, platform::Ref<platform::DisplayObject> thumb);

    const Style& style() const { return _style; }

    /// `offset` is how far the content has scrolled.
    void show(double viewWidth, double contentWidth, double offset);
    void fade();

private:
    Style _style;
    platform::Ref<platform::DisplayObject> _thumb;
};

}  // namespace lv
