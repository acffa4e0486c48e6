#pragma once

#include "display/screens/game/GameParts.h"
#include "display/screens/game/IGameComponent.h"

namespace qm {

/// A panel that drops in from above the screen and falls out below it. A subclass builds its content about the
/// point (0, 0), which is the point that the three heights refer to, and then calls `align`.
class AbstractGameComponent : public Sprite, public IGameComponent {
public:
    /// A panel that is still on screen moves back from where it is.
    void show(GameState state = GameState::NONE) override;
    void hide() override;

protected:
    /// Centres the panel across the screen, hides it, and gives the three heights their defaults.
    void align();

    void dropTo(double y);

    /// The panel has left the screen.
    virtual void hideComplete() { setVisible(false); }

    double _startY = 0;
    double _endY = 0;
    double _hideY = 0;
};

/// The way in and the way out that all panels share.
Tween& dropIn(DisplayObject& object, double y);
Tween& fallOut(DisplayObject& object, double y);

}  // namespace qm
