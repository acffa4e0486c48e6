#pragma once

#include "display/screens/game/AbstractGameComponent.h"

namespace qm {

/// Tells the viewer how an answer or a prediction went, and who got the point.
class GameQuestionAnswer : public AbstractGameComponent {
public:
    explicit GameQuestionAnswer(const AssetStore& assets);

    /// Whether the viewer was right about the current question, with the sounds for it.
    void setFeedback();

    /// Who scored on the current question.
    void setResult();

    void show(GameState state = GameState::NONE) override;

private:
    const AssetStore& _assets;
    Ref<TextField> _title;
    Ref<TextField> _detail;
    Ref<Image> _icon;
};

}  // namespace qm
