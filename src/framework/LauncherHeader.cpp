#include "framework/LauncherHeader.h"

#include "framework/controls/ControlFactory.h"

namespace lv {
namespace {

using namespace platform;

constexpr std::string_view LISTENING_TEXT = "Listening for Show";
constexpr double ICON_GAP = 6;
/// The part of the board's picture that is its shadow.
constexpr double SHADOW_HEIGHT = 6;

}  // namespace

LauncherHeader::LauncherHeader(const AssetStore& assets)
    : _listeningIcon(assets.texture("Listening-Icon")),
      _connectedIcon(assets.texture("Connected-Icon")),
      _background(SliceImage::horizontal(assets.texture("Header-Background"), 32, 4)),
      _label(make<Label>(WIDTH, _background->height() - SHADOW_HEIGHT)),
      _iconButton(ControlFactory::createEmptyButton()) {
    _background->setWidth(WIDTH);
    addChild(_background);
    addChild(_label);
    addChild(_iconButton);
    display(_listeningIcon, LISTENING_TEXT);
    setY(parkedY());
}

double LauncherHeader::parkedY() const {
    return -_background->height() - 2;
}

void LauncherHeader::show() {
    stopTweens();
    tween().y(0).over(0.2s).ease(Ease::cubicIn);
}

void LauncherHeader::hide() {
    stopTweens();
    tween().y(parkedY()).over(0.5s).ease(Ease::cubicOut);
}

void LauncherHeader::showListening() {
    display(_listeningIcon, LISTENING_TEXT);
    _spin = every(0.06s, [&icon = _iconButton->icon()] { icon.setRotation(icon.rotation() - degrees(6)); });
}

void LauncherHeader::showConnected() {
    _spin.cancel();
    display(_connectedIcon, "Connected to Show");
}

void LauncherHeader::display(const Texture& icon, std::string_view text) {
    _label->setText(text);
    _iconButton->setIcon(icon);
    _iconButton->icon().setRotation(0);
    _iconButton->setPosition(_label->textLeft() - ICON_GAP - icon.width() / 2, _label->height() / 2);
}

}  // namespace lv
