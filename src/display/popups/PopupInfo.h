#pragma once

#include "display/components/ToggleButton.h"
#include "display/popups/AbstractPopup.h"
#include "platform/scene/Button.h"
#include "platform/scene/ScrollText.h"

namespace qm {

/// The top bar's information menu, whose three buttons open the popups below.
class PopupInfoMenu : public AbstractPopup {
public:
    PopupInfoMenu() : AbstractPopup(TYPE_INFO) {}

    /// True from the moment a menu shows until it has gone out of sight.
    static bool OPEN();

    void show() override;

protected:
    void setCopy() override;
    void createBottomContent() override;
    void addChildren() override;
    void closed() override;

private:
    /// `name` is also the element of the copy that holds the label.
    template <class Popup>
    void createButton(const char* name);

    std::vector<Ref<Button>> _buttons;
};

/// A title over a long text that scrolls, both from one element of the copy.
class PopupInfoText : public AbstractPopup {
protected:
    explicit PopupInfoText(const char* element) : AbstractPopup(TYPE_INFO), _element(element) {}

    void setCopy() override;
    void createBottomContent() override;
    void addChildren() override;

    /// The text is at most `margin` less high than the big panel. Returns its lower edge.
    double createText(double margin);

private:
    const char* _element;
    Ref<ScrollText> _text;
};

class PopupInfoPrivacy : public PopupInfoText {
public:
    PopupInfoPrivacy() : PopupInfoText("privacy") {}
};

class PopupInfoTsAndCs : public PopupInfoText {
public:
    PopupInfoTsAndCs() : PopupInfoText("tsandcs") {}
};

/// The statistics notice, with the switch that turns page views and user actions on and off.
class PopupInfoStats : public PopupInfoText {
public:
    PopupInfoStats() : PopupInfoText("stats") {}

protected:
    void createBottomContent() override;
    void addChildren() override;
    void addListeners() override;

private:
    Ref<ToggleButton> _switch;
};

}  // namespace qm
