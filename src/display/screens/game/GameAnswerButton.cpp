#include "display/screens/game/GameAnswerButton.h"

#include "sound/QMSound.h"

namespace qm {
namespace {

Ref<SliceImage> addBackground(Sprite& button, const Texture& texture, double width) {
    auto background = button.add<SliceImage>(texture, Rect{15, 15, 47, 47});
    background->setSize(width, GameAnswerButtonQuestion::HEIGHT);
    background->alignPivot();
    return background;
}

/// A red splat over its own shadow.
Ref<Sprite> addSplats(Sprite& button, const AssetStore& assets, double y) {
    auto splats = button.add<Sprite>();
    addPicture(*splats, assets.texture("game_splat_black"), {4, y + 6});
    addPicture(*splats, assets.texture("game_splat"), {0, y});
    splats->setTouchable(false);
    splats->setVisible(false);
    return splats;
}

}  // namespace

GameAnswerButton::GameAnswerButton(std::string_view code) {
    setName(code);
    onTouch(*this, [this](const Touch& touch) {
        if (touch.phase == TouchPhase::began && _isEnabled && !_isSelected) {
            select();
            touched();
            bubble(Event::TRIGGERED);
        }
    });
}

void GameAnswerButton::select() {
    _isSelected = true;
    showLook(true);
}

void GameAnswerButton::deselect() {
    _isSelected = false;
    showLook(false);
}

void GameAnswerButton::setEnabled(bool enabled) {
    if (enabled) {
        enable();
        reset();
    } else {
        disable();
    }
}

void AnswerGroup::add(const Ref<GameAnswerButton>& button) {
    _buttons.push_back(button);
    listen(*button, Event::TRIGGERED, [this, chosen = button.get()] {
        if (_selected != nullptr) {
            _selected->deselect();
        }
        _selected = chosen;
        _selected->select();
    });
}

void AnswerGroup::reset() {
    _selected = nullptr;
    std::ranges::for_each(_buttons, &GameAnswerButton::reset);
}

void AnswerGroup::enable() {
    std::ranges::for_each(_buttons, &GameAnswerButton::enable);
}

void AnswerGroup::disable() {
    std::ranges::for_each(_buttons, &GameAnswerButton::disable);
}

GameAnswerButtonQuestion::GameAnswerButtonQuestion(const AssetStore& assets, const Texture& label,
                                                   std::string_view code, double width)
    : GameAnswerButton(code),
      _default(addBackground(*this, assets.texture("game_question_btn_default"), width)),
      _selected(addBackground(*this, assets.texture("game_question_btn_selected"), width)),
      _label(addPicture(*this, label)) {
    constexpr double RIM = 8;
    _text = addLabel(*this, {.centre = {label.width() / 2 - RIM, 0},
                             .width = width - label.width() - 2 * RIM,
                             .height = HEIGHT - RIM,
                             .size = 24,
                             .font = QMGlobals::FONT_BALDER,
                             .color = INK});
    _text->setVisible(false);
    setEnabled(true);
}

void GameAnswerButtonQuestion::positionABCLabel() {
    _label->setX((_label->width() - _default->width()) / 2);
}

void GameAnswerButtonQuestion::setText(std::string_view text) {
    _text->setText(text);
    _text->setVisible(!text.empty());
}

void GameAnswerButtonQuestion::enable() {
    GameAnswerButton::enable();
    setPointer(Pointer::hand);
}

void GameAnswerButtonQuestion::disable() {
    GameAnswerButton::disable();
    setPointer(Pointer::arrow);
}

void GameAnswerButtonQuestion::showLook(bool selected) {
    _default->setVisible(!selected);
    _selected->setVisible(selected);
}

void GameAnswerButtonQuestion::touched() {
    QMSound::inst().playSFX(QMSound::SFX_ANSWER_SELECT);
}

GameAnswerButtonGameAllPlay::GameAnswerButtonGameAllPlay(const AssetStore& assets, std::string_view playerName,
                                                         const Texture& portrait, std::string_view code)
    : GameAnswerButton(code) {
    constexpr Point FRAME{0, -72};
    constexpr Point NAME{0, 40};
    constexpr Point VERDICT{0, 78};
    constexpr double PORTRAIT_WIDTH = 150;

    _splats = addSplats(*this, assets, NAME.y + 6);
    addPicture(*this, assets.texture("game_all_play_player_icon"), FRAME);
    addPicture(*this, portrait, FRAME, PORTRAIT_WIDTH);
    _button = addPicture(*this, assets.texture("game_btn_all_play_default"), {0, NAME.y + 2});
    addLabel(*this,
             {.centre = NAME, .width = _button->width() - 20, .height = 40, .size = 26, .font = QMGlobals::FONT_BALDER},
             playerName);
    _toWin = addPicture(*this, assets.texture("game_all_play_text_to_win"), VERDICT);
    _won = addPicture(*this, assets.texture("game_all_play_text_won"), VERDICT);
    deselect();
}

void GameAnswerButtonGameAllPlay::won() {
    showLook(true);
    _toWin->setVisible(false);
    _won->setVisible(true);
}

void GameAnswerButtonGameAllPlay::showLook(bool selected) {
    _splats->setVisible(selected);
    _button->setVisible(!selected);
    _toWin->setVisible(selected);
    _won->setVisible(false);
}

GameAnswerButtonGameSinglePlay::GameAnswerButtonGameSinglePlay(const AssetStore& assets, std::string_view label,
                                                               std::string_view tag, std::string_view code)
    : GameAnswerButton(code), _splats(addSplats(*this, assets, 8)) {
    constexpr Point BUTTON{0, -24};
    _splats->setScale(1.25);  // to show round the button, which stays
    addPicture(*this, assets.texture("game_btn_all_play_default"), BUTTON);
    addPicture(*this, assets.texture(label), BUTTON)->setScale(0.75);
    addPicture(*this, assets.texture(tag), {0, BUTTON.y + 62});
}

void GameAnswerButtonGameSinglePlay::disable() {
    GameAnswerButton::disable();
    setAlpha(isSelected() ? 1 : 0.5);
}

void GameAnswerButtonGameSinglePlay::showLook(bool selected) {
    _splats->setVisible(selected);
    setAlpha(1);
}

}  // namespace qm
