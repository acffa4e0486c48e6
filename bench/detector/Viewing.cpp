#include "Viewing.h"

#include <cmath>
#include <optional>

#include "core/QMWatermarkController.h"

namespace sim {

namespace {

/// As the app's sync controller: the popup comes when sync has been lost for as long, and goes on resync.
constexpr double POPUP_AFTER = qm::QMWatermarkController::LOST_SYNC_GRACE.count();

}  // namespace

AppScreen::AppScreen() : _clock([this](const std::string& code, const std::string& level) { raise(code, level); }) {}

bool AppScreen::step(double now, const platform::mark::News& news) {
    _now = now;
    _clock.advanceTo(now);
    if (news.lost) {
        _clock.lose();
    }
    if (news.fix) {
        _clock.hear(*news.fix, now);
    }
    const bool comes = _popupDue && now >= *_popupDue;
    _popupDue = comes ? std::nullopt : _popupDue;
    return comes;
}

bool AppScreen::shows(int episode, double markTime) const {
    return _held && _episode == episode && std::abs(_shown + (_now - _shownAt) - markTime) <= IN_SYNC_SECONDS;
}

void AppScreen::raise(const std::string& code, const std::string& level) {
    if (code == "contentFound") {
        _episode = std::stoi(level);
    } else if (code == "syncFirst" || code == "resync") {
        _held = true;
        _popupDue.reset();
    } else if (code == "syncLost") {
        _held = false;
        _popupDue = _now + POPUP_AFTER;
    } else if (code == "videoTime") {
        _shown = std::stod(level);
        _shownAt = _now;
    }
}

void Viewing::add(const Viewing& other) {
    seconds += other.seconds;
    inSync += other.inSync;
    sinceFirstSync += other.sinceFirstSync;
    gaps.insert(gaps.end(), other.gaps.begin(), other.gaps.end());
    popups += other.popups;
    fixes += other.fixes;
    wrong += other.wrong;
    searching += other.searching;
    synced += other.synced;
}

Viewing watch(std::span<const float> heard, int episode, double markStart, double pace) {
    Viewing viewing;
    AppScreen screen;
    double outSince = 0;
    double now = 0;
    const auto endGap = [&](double at) {
        if (at - outSince >= GAP_SECONDS) {
            viewing.gaps.push_back(at - outSince);
        }
    };
    listen(heard, [&](double at, const platform::mark::News& news, Cost cost) {
        const std::optional<platform::mark::Fix>& fix = news.fix;
        now = at;
        const double markTime = markStart + at * pace;
        if (fix) {
            ++viewing.fixes;
            viewing.wrong += fix->episode != episode || std::abs(fix->seconds - markTime) > IN_SYNC_SECONDS;
        }
        viewing.popups += screen.step(now, news);
        viewing.seconds += PIECE_SECONDS;
        viewing.sinceFirstSync += screen.held() || viewing.sinceFirstSync > 0 ? PIECE_SECONDS : 0;
        const bool right = screen.shows(episode, markTime);
        (right ? viewing.synced : viewing.searching) += cost;
        if (right) {
            viewing.inSync += PIECE_SECONDS;
            endGap(now - PIECE_SECONDS);
            outSince = now;
        }
    });
    endGap(now);
    return viewing;
}

}  // namespace sim
