#pragma once

#include "display/screens/AbstractScreen.h"
#include "platform/scene/TextField.h"

namespace qm {

struct PopupFlags {
    /// Kept for the popup's class, like its type: the base acts on neither.
    bool showLogo = true;
    bool showLight = true;
    /// The user can drag the popup away.
    bool canClose = true;
    /// It goes as soon as another screen is requested.
    bool closeWithScreen = true;
    /// Another popup may replace it. While false, the top bar's buttons other than sound are hidden.
    bool canOverride = true;
    /// The screen is dimmed behind it.
    bool needsKnockout = true;
};

/// The base of every popup: a panel that drops in on two strings, with a title, a subtitle, a message and whatever
/// its subclass adds. It sends "close" when it has hidden, and before that `QMEvent::POPUP_CLOSED` if the user
/// dragged it away.
class AbstractPopup : public CoreScreen {
public:
    static constexpr std::string_view TYPE_HELP = "popup_type_help";
    static constexpr std::string_view TYPE_ERROR = "popup_type_error";
    static constexpr std::string_view TYPE_NOTIFICATION = "popup_type_notification";
    static constexpr std::string_view TYPE_INFO = "popup_type_info";
    static constexpr std::string_view TYPE_UPDATE = "popup_type_update";
    static constexpr std::string_view TYPE_MY_PRIZES = "popup_my_prizes";

    explicit AbstractPopup(std::string_view type, PopupFlags flags = {});

    std::string_view type() const { return _type; }
    bool closeWithScreen() const { return _flags.closeWithScreen; }
    bool canOverride() const { return _flags.canOverride; }
    bool needsKnockout() const { return _flags.needsKnockout; }

    void setData(const ScreenData& data) override;
    void show() override;
    Seconds hide() override;
    void unload() override;

protected:
    void init() override;
    void initalised() override;
    void addChildren() override;
    void addListeners() override;

    /// Chooses `_copy` and the three texts, usually with `useCopy`.
    virtual void setCopy() {}

    /// Takes the title, the subtitle and the message from the children of an element of `QMGlobals::COPY`.
    void useCopy(pugi::xml_node copy);

    /// Builds the strings, the panels and the texts.
    virtual void create();
    virtual void createCord();

    /// Builds what goes under the texts, from `_contentPosY` or `messageBottom` down, and passes its lowest point
    /// to `setBtmPanelPosition`. The subclass adds it in `addChildren`, after the base's children.
    virtual void createBottomContent() {}
    void setBtmPanelPosition(double y);

    /// The message's lower edge, or `_contentPosY` when none shows.
    double messageBottom() const;

    /// Sets `_maxY` and `_minY`.
    virtual void calculatePosition();

    /// Lets the user drag the popup by `handle`, until it leaves.
    void dragBy(DisplayObject& handle);

    /// Rises out of sight with its sound, then calls `closed`. Returns the time that the manager must wait.
    Seconds liftAway();

    /// The popup has gone out of sight.
    virtual void closed();
    void userClosed();

    /// Springs back to the rest height.
    void reset();

    PopupFlags _flags;
    bool _showing = false;

    pugi::xml_node _copy;
    std::string _titleCopy;
    std::string _subTitleCopy;
    std::string _messageCopy;

    Ref<Image> _topPanel;
    Ref<Image> _smallPanel;
    Ref<Image> _bigPanel;
    Ref<Image> _closeCord;
    double _contentPosX = 0;
    double _contentPosY = 0;

    /// The popup rests at `_maxY`, and closes when it is pushed above `_minY`.
    double _maxY = 0;
    double _minY = 0;

private:
    void createStrings();
    void createTexts();
    void drag(const Touch& touch);
    void dragTo(double wantedY);
    void finishLifting();

    std::string_view _type;
    std::vector<Ref<SliceImage>> _strings;
    double _stringsHeight = 0;
    Ref<Image> _light;
    Ref<TextField> _title;
    Ref<TextField> _subTitle;
    Ref<TextField> _message;
    /// From the popup's y down to the finger, while it is being dragged.
    std::optional<double> _fingerOffset;
    bool _lifting = false;
};

}  // namespace qm
