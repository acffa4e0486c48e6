#pragma once

#include "display/screens/AbstractScreen.h"
#include "display/screens/IBackgroundScreen.h"

namespace qm {

/// The stage under every screen: a panorama, its lights, the logo and eight characters. Each screen names a state,
/// and the background moves to that look.
class ScreenBackground : public CoreScreen, public IBackgroundScreen {
public:
    static constexpr std::string_view STATE_LOADING = "state_loading";
    static constexpr std::string_view STATE_HOME = "state_home";
    static constexpr std::string_view STATE_HOW_TO_PLAY = "state_how_to_play";
    static constexpr std::string_view STATE_TV_PLAY_ALONG = "state_tv_play_along";
    static constexpr std::string_view STATE_MY_PRIZES = "state_my_prizes";
    static constexpr std::string_view STATE_GAME = "state_game";
    static constexpr std::string_view STATE_GAME_YEAR_SPHERE = "state_game_year_sphere";

    ScreenBackground();

    /// The name is compared exactly, and the id is ignored.
    void setState(std::string_view state, std::string_view id = {}) override;

    void showLogo(Seconds delay = 0s) override;
    void hideLogo(Seconds delay = 0s) override;
    void lightsUp(Lights lights, Seconds delay = 0s) override;
    void lightsDown(Seconds delay = 0s) override;
    void hideCharacters(Seconds delay = 0s) override;
    void showCharacters(Seconds delay = 0s) override;
    void addCharacters() override;
    void removeCharacters() override;
    void blur() override;
    void focus() override;

    /// Pans the panorama to that x.
    void moveBackground(int position);

private:
    struct Character {
        Ref<Image> picture;
        double homeY;
        Seconds lightsDelay;

        Seconds moveDelay() const { return lightsDelay / 2; }
    };

    void init() override;
    void createPanoramas();
    void createCharacters();
    Ref<Image> addFullScreenShade(std::string_view name, double alpha);
    void tintCharacters(Color color, Seconds delay);

    Ref<Sprite> _panorama;
    Ref<Sprite> _blurred;
    Ref<Image> _overlay;
    Ref<Image> _logo;
    Ref<Image> _lighting;
    std::vector<Character> _characters;
    int _rightEnd = 0;
};

}  // namespace qm
