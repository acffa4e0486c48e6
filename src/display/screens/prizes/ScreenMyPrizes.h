#pragma once

#include "data/EpisodeData.h"
#include "display/screens/AbstractScreen.h"

namespace qm {

class MyPrizesMenuButton;
class MyPrizesSeasonPanel;
class MyPrizesStatePrizes;
class MyPrizesStateSeasonSelect;
class MyPrizesStateYearSpheres;

/// What the player has collected, season by season: a season select, and inside a season two tabs, the prize room
/// and the shelves of Year Spheres.
class ScreenMyPrizes : public AbstractScreen {
public:
    /// The tab on which a given season opens.
    static constexpr std::string_view STATE_PRIZES = "state_prizes";
    static constexpr std::string_view STATE_YEAR_SPHERE = "state_year_spheres";

    /// The season of an episode just won opens at once, with the next-time notice over it. Without an episode, or for
    /// a season that has no room, the screen opens on the season select.
    explicit ScreenMyPrizes(std::optional<EpisodeData> wonEpisode = {});

    void show() override;
    Seconds hide() override;

protected:
    void loadAssets() override;
    void init() override;
    void addChildren() override;
    void addListeners() override;
    void removeListeners() override;
    void destroy() override;

private:
    enum class Tab { tvPrizes, yearSpheres };

    void createWall();
    void createMenu();
    double menuHiddenY() const;
    void showMenu();
    void hideMenu();
    void enableMenuBtns(bool enabled);

    void openSeason(int season, Tab tab);
    void showTab(Tab tab);
    void ShowNextTimePopup(int season);

    void onSeasonSelectedTriggered(int season);
    void onBackBtnTriggered();
    void onMenuBtnTriggered(Tab tab);

    std::optional<EpisodeData> _wonEpisode;
    /// None on the season select.
    std::optional<int> _season;

    Ref<Sprite> _wall;
    Ref<MyPrizesStatePrizes> _room;
    Ref<MyPrizesStateYearSpheres> _shelves;
    Ref<MyPrizesStateSeasonSelect> _seasonSelect;
    Ref<Sprite> _menu;
    Ref<MyPrizesMenuButton> _prizesTab;
    Ref<MyPrizesMenuButton> _spheresTab;
    Ref<MyPrizesSeasonPanel> _sign;
};

}  // namespace qm
