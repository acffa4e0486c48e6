#pragma once

#include "display/screens/AbstractScreen.h"
#include "platform/scene/Button.h"

namespace qm {

/// The main menu. Each time it shows it starts the check chain and frees the game textures.
class ScreenHome : public CoreScreen {
public:
    ScreenHome();

    void show() override;
    void leave() override;
    Seconds hide() override;

private:
    void init() override;
    void addListeners() override;
    Ref<Button> addButton(std::string_view name, double partOfWidth);

    template <class Screen>
    void open(Button& button, std::string_view sound);

    double stripHiddenY() const;

    Ref<Sprite> _menuBg;
    Ref<Button> _tvPlayAlongBtn;
    Ref<Button> _howToPlayBtn;
    Ref<Button> _myPrizesBtn;
};

}  // namespace qm
