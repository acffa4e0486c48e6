/*
 * Shows either a button or a captioned switch in the same place and passes the choice on to the
 * notifications. The change goes one way: once the switch is shown, the button does not come back.
 */
#include "display/components/ReminderControls.h"

#include "assets/CoreAssets.h"
#include "core/QMNotifications.h"

namespace qm {

ReminderControls::ReminderControls() {
    constexpr double GAP = 12;

    const Texture button = CoreAssets::texture("alert_set_reminder_btn");
    _setReminder = add<Button>(button, button);
    _setReminder->alignPivot(HAlign::center, VAlign::top);

    _switchRow = add<Sprite>();
    const auto caption = _switchRow->add<Image>(CoreAssets::texture("alert_play_along_reminder_txt"));
    _switch = _switchRow->add<ToggleButton>(CoreAssets::texture("alert_play_along_reminder_btn_on"),
                                            CoreAssets::texture("alert_play_along_reminder_btn_off"));
    // Centres the switch on the caption's height: a caption of 40 and a switch of 30 put it 5
    // down.
    _switch->setPosition(caption->width() + GAP, (caption->height() - _switch->height()) / 2);
    _switchRow->alignPivot();
    // The row turns on its centre but the button hangs from its top edge, so half the button's
    // height lines up their middles.
    _switchRow->setY(_setReminder->height() / 2);
    _switchRow->setVisible(false);

    listen(*_setReminder, Event::TRIGGERED, [this] { showSwitch(); });
    listen(*_switch, Event::TRIGGERED, [this] { flipSwitch(); });
    if (QMNotifications::inst().isEnabled()) {
        showSwitch();
    }
}

void ReminderControls::showSwitch() {
    _setReminder->setVisible(false);
    _switchRow->setVisible(true);
    _switch->setActive(true);
    QMNotifications::inst().enable();
}

void ReminderControls::flipSwitch() {
    // The switch is flipped first, so the test below sees the new state.
    _switch->toggle();
    if (_switch->active()) {
        QMNotifications::inst().enable();
    } else {
        QMNotifications::inst().stop();
    }
}

}  // namespace qm
