#pragma once

#include <span>

#include "display/screens/game/AbstractGameComponent.h"
#include "display/screens/game/GamePlayerBarPlayer.h"

namespace qm {

/// The scoreboard of the rounds: a seat for each contestant and one for the viewer. It shows what the episode
/// model says of the current question and round, and decides nothing itself.
class GamePlayerBar : public AbstractGameComponent {
public:
    explicit GamePlayerBar(const AssetStore& assets);

    void show(GameState state = GameState::NONE) override;
    void showInCenter();

    /// Clears all but the names, the portraits and the viewer's badge.
    void reset();

    /// "1" or "playerbarstart1" introduces the first contestant, and so on; any other id shows everyone.
    void showPlayer(std::string_view id = {});

    /// The viewer's answer.
    void setPlayerAnswer();

    /// The contestants' answers.
    void setPlayersAnswers();
    void hidePlayerAnswers();

    void setPlayerPoints(bool show = true);
    void hidePlayerPoints();

    /// Who won the round, by the points last set.
    void showResults();

    /// Who takes the round's Year Sphere.
    void showWinner();

    /// How many spheres each has won so far.
    void setYearSpheres();

private:
    using Seat = GamePlayerBarPlayer;

    std::span<const Ref<Seat>> contestants() const { return std::span(_seats).first(PlayerModel::STUDIO_PLAYERS); }
    Seat& viewer() const { return *_seats.back(); }

    Ref<Seat> createSeat(int player);
    void showAllSeats();
    void removeHighlights(Seconds time);
    void markWinners(std::span<const int> winners, bool viewerWon);
    void announce(std::string_view heading, std::string_view message);

    const AssetStore& _assets;
    std::array<Ref<Seat>, PlayerModel::ALL_PLAYERS> _seats;
    Ref<Sprite> _announcement;
    Ref<Image> _heading;
    Ref<TextField> _message;
};

}  // namespace qm
