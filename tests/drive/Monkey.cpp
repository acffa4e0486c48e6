/*
 * Plays a restless user: meddle changes what the device hears, its network and whether the app is
 * active, and nextStroke picks the next touch. Both are driven by chance, and meddle is meant to
 * be called again and again, as it compares the uptime with moments it has set earlier. Strokes
 * aim at what is on show about half the time and at random points otherwise.
 */
#include "drive/Monkey.h"

#include <algorithm>
#include <array>

#include "drive/OnShow.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Run.h"
#include "platform/scene/Stage.h"

namespace drive {

using namespace platform;

namespace {

constexpr double TOP_BAR_HEIGHT = 100;

// On the mark's clock, in the shipped episodes.
constexpr double SHOW_START = 120;
constexpr double RESULTS_START = 700;
constexpr double SHOW_END = 744;

/// One that the schedule lists although it is not shipped, and one that nobody knows.
constexpr std::array ABSENT_EPISODES{57, 999};

std::vector<int> shippedEpisodes() {
    std::vector<int> ids;
    for (const auto& folder : listFolder(applicationFolder() / "assets/episodes")) {
        if (const std::string name = folder.filename(); name.starts_with("ep")) {
            // Reads the number behind "ep", so "ep12" gives 12.
            ids.push_back(std::atoi(name.c_str() + 2));
        }
    }
    // Never empty, so there is always an episode to choose.
    return ids.empty() ? std::vector{ABSENT_EPISODES.front()} : ids;
}

bool looksTouchable(const Shown& shown) {
    const DisplayObject* object = shown.object;
    // An arrow is taken to mean that the object itself doesn't respond, so its parents are asked
    // in turn; a button's label counts through the button.
    while (object != nullptr && object->pointer() == Pointer::arrow) {
        object = object->parent();
    }
    return object != nullptr;
}

}  // namespace

void Monkey::meddle() {
    const Seconds now = _device.uptime();
    // Zero means that no moment has been set yet.
    if (_nextProgramme == 0s) {
        // The menus come first: once a show is heard, they are out of reach until it ends.
        _nextProgramme = now + lasting(1, 45);
    } else if (now >= _nextProgramme) {
        const Seconds calm = useRemoteControl();
        // One time in four the programme changes again within 3 s, without waiting for the calm
        // that suits the last choice.
        _nextProgramme = now + (sometimes(0.25) ? lasting(0, 3) : calm);
    }
    if (sometimes(0.004)) {
        _device.setNetwork(oneOf(std::array{Network::up, Network::up, Network::down, Network::mobile}));
    }
    // _backAt is set exactly while the app is deactivated, so each deactivation gets its
    // activation before another can follow.
    if (_backAt && now >= *_backAt) {
        _backAt.reset();
        _device.send(input::Signal::activate);
    } else if (!_backAt && sometimes(0.003)) {
        _backAt = now + lasting(0, 1);
        _device.send(input::Signal::deactivate);
    }
    if (sometimes(0.004)) {
        _sparesTopBar = !_sparesTopBar;
    }
}

// Switches the programme and returns how long to leave it alone. The bounds split the choice into
// 15% silence, 7% absent episodes, 23% the results near the end and 55% any moment of a show.
Seconds Monkey::useRemoteControl() {
    const double choice = between(0, 1);
    if (choice < 0.15) {
        _device.silence();
        return lasting(5, 40);
    }
    if (choice < 0.22) {
        _device.hear(oneOf(ABSENT_EPISODES), lasting(SHOW_START, SHOW_END));
        return lasting(3, 15);
    }
    if (_episode == 0 || sometimes(0.3)) {
        _episode = oneOf(shippedEpisodes());
    }
    if (choice < 0.45) {
        const double time = between(RESULTS_START, SHOW_END - 10);
        _device.hear(_episode, Seconds(time));
        // Long enough to reach the end of the show: from 720 that is 24 s, and up to 90 s more.
        return Seconds(SHOW_END - time) + lasting(0, 90);
    }
    _device.hear(_episode, lasting(SHOW_START - 10, SHOW_END + 10));
    return lasting(5, 40);
}

Monkey::Stroke Monkey::nextStroke() {
    const double kind = between(0, 1);
    if (kind < 0.0005) {
        return {{between(0, 100), between(0, 100)}, {}, 5.5s};  // the hidden gesture for an update
    }
    const Point position = aim();
    // The bounds add up: just under 3% are holds, 25% swipes, and the rest taps of a single frame.
    if (kind < 0.03) {
        return {position, {}, lasting(0.1, 0.6)};
    }
    if (kind < 0.28) {
        return {position, {between(-200, 200), between(-300, 300)}, lasting(0.02, 0.12)};
    }
    return {position, {}, FRAME_TIME};
}

Point Monkey::aim() {
    const Rect stage = Stage::inst().area();
    const double top = _sparesTopBar ? TOP_BAR_HEIGHT : 0;
    if (sometimes(0.5)) {
        std::vector<Shown> pictures = everythingOnShow();
        std::erase_if(pictures,
                      [&](const Shown& each) { return each.text != nullptr || each.inView.center().y < top; });
        // Narrowed down only if something touchable is there, as the list would otherwise end up
        // empty.
        if (sometimes(0.3) && std::ranges::any_of(pictures, looksTouchable)) {
            std::erase_if(pictures, std::not_fn(looksTouchable));
        }
        if (!pictures.empty()) {
            return oneOf(pictures).inView.center();
        }
    }
    // Also reached when no picture is left to aim at.
    return {between(0, stage.width), between(top, stage.height)};
}

double Monkey::between(double from, double to) {
    // The shift leaves 53 bits of a 64-bit draw, as many as a double holds exactly, and the factor
    // turns them into a fraction from 0 to just below 1.
    return from + (to - from) * static_cast<double>(_chance() >> 11U) * 0x1p-53;
}

}  // namespace drive
