/*
 * Shows a menu entry as a thumbnail on a skin that serves as its frame. For an entry with an
 * address, the loader fetches the PNG, has a worker decode it, takes on the picture and announces
 * its new size; the item then measures itself again and passes the news on as RESIZE. An entry
 * without an address gets a grey square, which needs no waiting. A list that holds such items must
 * therefore expect their widths to change later.
 */
#include "framework/controls/MenuItemRenderer.h"

#include "framework/LVMain.h"
#include "framework/controls/ControlFactory.h"
#include "platform/net/Http.h"
#include "platform/runtime/Worker.h"
#include "platform/scene/Png.h"

namespace lv {
namespace {

using namespace platform;

constexpr double THUMBNAIL_HEIGHT = LVMain::COMPONENT_THUMBNAIL_HEIGHT;
constexpr double PADDING = 2;

// A type of its own, so that runState gives the thumbnails a worker they share.
struct ThumbnailDecoder : Worker {};

Bitmap greySquare() {
    constexpr int SIDE = 8;
    Bitmap bitmap{{SIDE, SIDE}, {}};
    for (int pixel = 0; pixel < SIDE * SIDE; ++pixel) {
        bitmap.pixels.insert(bitmap.pixels.end(), {0x33, 0x33, 0x33, 0xFF});
    }
    return bitmap;
}

// One texture for all items that have no thumbnail address.
struct Placeholder {
    Texture texture{std::make_shared<TexturePage>(greySquare()), LVMain::statics().desiredContentScaleFactor};
};

}  // namespace

MenuItemImageLoader::MenuItemImageLoader(std::string url) {
    const auto onDecoded = [this](std::optional<Bitmap> bitmap) {
        if (bitmap) {
            show(std::move(*bitmap));
        }
    };
    // `onDecoded` is captured by value, since the constructor may have returned before the
    // response comes. A failed request or an undecodable picture leaves the loader without a
    // texture.
    Http::inst().get(*this, {.url = std::move(url)}, [this, onDecoded](const HttpResponse& response) {
        if (response.ok()) {
            // The task owns a copy of the bytes, because it may run after the response is gone.
            runState<ThumbnailDecoder>().run(
                *this, [data = response.body] { return decodePng(data); }, onDecoded);
        }
    });
}

void MenuItemImageLoader::show(Bitmap bitmap) {
    setTexture(Texture(std::make_shared<TexturePage>(std::move(bitmap))));
    // Brings any picture to the same height and keeps its proportions: one twice as high as a
    // thumbnail is scaled by 0.5. This must precede the event, whose listener reads the width.
    setScale(THUMBNAIL_HEIGHT / texture().height());
    dispatch(MENUITEM_RESIZED);
}

MenuItemRenderer::MenuItemRenderer(MenuEntry entry)
    : _entry(std::move(entry)), _skin(add<Image>(ControlFactory::getSkinTexture())) {
    if (_entry.thumbnailUrl) {
        _icon = add<MenuItemImageLoader>(*_entry.thumbnailUrl);
        listenOnce(*_icon, MenuItemImageLoader::MENUITEM_RESIZED, [this] { measure(); });
    } else {
        _icon = add<Image>(runState<Placeholder>().texture);
        // The new image is still unscaled, so its height is that of the texture.
        _icon->setScale(THUMBNAIL_HEIGHT / _icon->height());
    }
    _icon->setPosition(PADDING, PADDING);
    setSelected(false);
    // Nobody can listen to the item yet, so its owner has to lay it out after making it.
    measure();
}

void MenuItemRenderer::setSelected(bool selected) {
    _selected = selected;
    // The skin lies behind the icon and is larger by PADDING on each side, so only a rim of it
    // shows around an opaque picture.
    _skin->setAlpha(selected ? 1 : 0);
}

void MenuItemRenderer::measure() {
    // Until its picture has arrived an item is square, so that it can be touched all the same.
    const double iconWidth = _icon->texture() ? _icon->width() : THUMBNAIL_HEIGHT;
    // An item is thus 4 wider than its icon and 4 higher than a thumbnail.
    _skin->setSize(iconWidth + 2 * PADDING, THUMBNAIL_HEIGHT + 2 * PADDING);
    dispatch(RESIZE);
}

}  // namespace lv
