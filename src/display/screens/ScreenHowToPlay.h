#pragma once

#include <array>

#include "display/screens/AbstractScreen.h"
#include "platform/scene/Button.h"

namespace qm {

/// Explains the game in six captioned pictures, which the user steps through with two arrows.
class ScreenHowToPlay : public AbstractScreen {
public:
    ScreenHowToPlay();

    void show() override;
    Seconds hide() override;

protected:
    void loadAssets() override;
    void init() override;
    void addChildren() override;
    void addListeners() override;
    void destroy() override;

private:
    static constexpr int SLIDE_COUNT = 6;

    Ref<Button> createArrow(std::string_view name, double x) const;
    void createTextPanel();
    void createSlides();

    /// `step` is 1 for the next slide and -1 for the one before.
    void onArrow(const Button& arrow, int step);
    void showCaptionAndArrows();

    std::array<Ref<Image>, SLIDE_COUNT> _slides;
    Ref<Image> _textPanel;
    Ref<Button> _nextBtn;
    Ref<Button> _previousBtn;
    Ref<TextField> _slideText;
    pugi::xml_node _copy;
    int _currentSlide = 0;
};

}  // namespace qm
