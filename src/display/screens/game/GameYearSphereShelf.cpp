#include "display/screens/game/GameYearSphereShelf.h"

#include "core/QMEpisode.h"
#include "core/QMLogger.h"
#include "core/QMScreenRes.h"
#include "sound/QMSound.h"

namespace qm {
namespace {

constexpr double SPHERE_CENTRE_Y = -72;
constexpr double SPHERE_TOP = -140;

// Below the top edge of the shelf's picture.
constexpr double SHELF_FOOT_Y = 20;

}  // namespace

GameShelfYearSphere::GameShelfYearSphere(const AssetStore& assets, const Texture& closed) {
    addPicture(*this, assets.texture("year_sphere_shelf_year_sphere_open_shadow"), {0, -10});
    _open = add<Sprite>();
    _open->setY(SPHERE_CENTRE_Y);
    const double width = addPicture(*_open, assets.texture("year_sphere_shelf_year_sphere_open"))->width();
    _number = addLabel(*_open, {.centre = {0, -15}, .width = width - 28, .height = 46, .size = 36, .color = 0x000000});
    _era = addLabel(*_open, {.centre = {0, 21}, .width = width, .height = 46, .size = 36, .color = 0x000000});
    _closed = addPicture(*this, closed, {0, SPHERE_CENTRE_Y});
    close();
    setVisible(false);
}

void GameShelfYearSphere::setID(int id) {
    _id = id;
    QMLogger::log(this, "SET ID:", id);
}

void GameShelfYearSphere::allowOpen() {
    if (!isOpen()) {
        readValue();
        _tap = onTap(*this, [this] { open(); });
    }
}

void GameShelfYearSphere::open(bool sound) {
    if (isOpen() || _id == EMPTY) {
        return;
    }
    readValue();
    if (sound && _value > 0) {
        QMSound::inst().playSFX(QMSound::SFX_YEAR_SPHERE_RESULTS_FOUND_AD);
    }
    _open->setVisible(true);
    _closed->setVisible(false);
    _tap.cancel();
    dispatch(Event::TRIGGERED);
}

void GameShelfYearSphere::close() {
    _open->setVisible(false);
    _closed->setVisible(true);
    _tap.cancel();
}

void GameShelfYearSphere::readValue() {
    _value = QMEpisode::inst().getYearSphereValue(_id);
    QMLogger::log(this, "ID:", _id, "VALUE:", _value);
    _number->setText(std::to_string(std::abs(_value)));
    _era->setText(_value > 0 ? "AD" : "BC");
}

ShelfSlots addShelfSlots(Sprite& shelf, const AssetStore& assets, const Texture& closed, double y) {
    // The row is laid out for the design width, and closes up on a narrower screen.
    const double fit = std::min(1.0, QMScreenRes::SCREEN_WIDTH() / 1024);
    ShelfSlots slots;
    for (int index = 0; index < EpisodeContent::ROUNDS; ++index) {
        slots.push_back(shelf.add<GameShelfYearSphere>(assets, closed));
        slots.back()->setPosition((82 + 144 * index) * fit, y);
    }
    return slots;
}

GameYearSphereShelf::GameYearSphereShelf(const AssetStore& assets) {
    const double screenWidth = QMScreenRes::SCREEN_WIDTH();
    const auto board = add<Image>(assets.texture("year_sphere_shelf"));
    board->setWidth(screenWidth);
    const auto shadow = add<Image>(assets.texture("year_sphere_shelf_shadow"));
    shadow->setWidth(screenWidth);
    shadow->setY(board->height());

    align();
    setPivot(screenWidth / 2, 0);
    _endY = QMScreenRes::SCREEN_HEIGHT() + byScreenHeight(80, 110, 155) - height();
    _startY = _hideY = QMScreenRes::SCREEN_HEIGHT() + 20 - (SHELF_FOOT_Y + SPHERE_TOP);

    afterFrames(1, [this, &assets] { createSlots(assets); });
    afterFrames(2, [this] {
        for (const int id : QMEpisode::inst().getRecievedYearSpheres()) {
            addYearSphere(id);
        }
    });
}

void GameYearSphereShelf::createSlots(const AssetStore& assets) {
    _slots = addShelfSlots(*this, assets, assets.texture("year_sphere_shelf_year_sphere_closed"), SHELF_FOOT_Y);
    for (const auto& slot : _slots) {
        listen(*slot, Event::TRIGGERED,
               [this, sphere = slot.get()] { dispatch(YEAR_SPHERE_OPENED, Opened{sphere->value()}); });
    }
}

void GameYearSphereShelf::addYearSphere(int id) {
    if (_added < _slots.size()) {
        auto& slot = *_slots[_added++];
        slot.setID(id);
        slot.setVisible(true);
    }
}

void GameYearSphereShelf::swapYearSphere(int oldID, int newID) {
    if (const auto slot = std::ranges::find(_slots, oldID, &GameShelfYearSphere::id); slot != _slots.end()) {
        (*slot)->setID(newID);
    } else {
        addYearSphere(newID);
    }
}

void GameYearSphereShelf::activate() {
    std::ranges::for_each(_slots, &GameShelfYearSphere::allowOpen);
}

void GameYearSphereShelf::openAll() {
    Seconds delay = 0s;
    for (const auto& slot : _slots) {
        if (!slot->isOpen()) {
            _openings.push_back(after(delay, [sphere = slot.get()] { sphere->open(); }));
            delay += 0.5s;
        }
    }
}

void GameYearSphereShelf::closeAll() {
    std::ranges::for_each(_openings, &Handle::cancel);
    _openings.clear();
    std::ranges::for_each(_slots, &GameShelfYearSphere::close);
}

void GameYearSphereShelf::show(GameState state) {
    using enum GameState;
    if (state == STATE_CATEGORY && _added == 0) {
        return;
    }
    if (state != STATE_SHOW_WINNER && state != STATE_YEAR_SPHERE_RESULTS_PLAYER_4_TOTAL &&
        state != STATE_YEAR_SPHERE_RESULTS_PLAYER) {
        closeAll();
    }
    AbstractGameComponent::show(state);
}

}  // namespace qm
