#pragma once

#include "data/QuestionModel.h"
#include "display/screens/game/GameParts.h"

namespace qm {

/// One seat of the player bar. It shows a silhouette until it is revealed.
class GamePlayerBarPlayer : public Sprite {
public:
    enum class Result { RESULT_WINNER, RESULT_STUDIO_WINNER, RESULT_TIE_BREAKER };
    using enum Result;

    explicit GamePlayerBarPlayer(const AssetStore& assets);

    /// These four say whose seat it is, which shows once it is revealed.
    void setName(const std::string& name);
    void setProfilePic(const Texture& picture);
    void setHighlight(const Texture& picture) { setPicture(*_highlight, picture); }
    void setNameBG(const Texture& picture) { setPicture(*_nameBG, picture); }
    const std::string& playerName() const { return _playerName; }

    void setPointMarker(const Texture& picture, double spacing = 44);

    /// Fades in the portrait and the name over `time`, and lights the seat.
    void reveal(Seconds time = 0.5s);
    void showHighlight();
    void removeHighlight(Seconds time = 1s);

    /// The one badge shows an answer or a result. A code that has no picture hides it.
    void showAnswer(const AnswerCode& code);
    void showResult(Result result);
    void hideAnswer() { _badge->setVisible(false); }

    /// Lights a marker for each point, from the right; the count is kept also when it is not shown.
    void setPoints(int points, bool show);
    void hidePoints();
    int totalPoints() const { return _totalPoints; }

    void setYearSpheres(int count);
    void hideYearSpheres() { _sphereCount->setVisible(false); }

private:
    static constexpr int MARKERS = 4;

    void showBadge(std::string_view picture);

    const AssetStore& _assets;
    Ref<Image> _highlight;
    Ref<Sprite> _identity;
    Ref<Image> _profilePic;
    Ref<Image> _nameBG;
    Ref<TextField> _name;
    std::string _playerName;
    Ref<Image> _badge;
    std::array<Ref<Image>, MARKERS> _markers;
    Ref<Sprite> _sphereCount;
    Ref<TextField> _sphereNumber;
    int _totalPoints = 0;
};

}  // namespace qm
