#pragma once

#include "display/popups/AbstractPopup.h"
#include "display/screens/prizes/PrizePlaces.h"

namespace qm {

/// A prize close up: its show, whether it is won, and when that show is next on television. It is a free-standing
/// card with none of the base's panels, and all of it can be dragged away.
class PopupMyPrizesPrize : public AbstractPopup {
public:
    /// `prizeAssets` is the season's store. The card keeps the prize's two pictures, so the store may go first.
    PopupMyPrizesPrize(PrizeID prize, bool hasPrize, const AssetStore& prizeAssets);

    /// Leaves the top bar alone.
    Seconds hide() override { return liftAway(); }

protected:
    void create() override;
    void createCord() override;
    void calculatePosition() override;
    void addChildren() override {}
    void addListeners() override;
    void removeListeners() override;

private:
    void addLine(std::string_view text, Point centre, double width, double height, double size, Color color);

    PrizeID _prize;
    bool _hasPrize;
    Texture _picture;
    Texture _overlay;
};

}  // namespace qm
