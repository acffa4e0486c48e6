#pragma once

#include "display/components/ToggleButton.h"
#include "platform/scene/Button.h"

namespace qm {

/// A button that switches reminders on, and gives way to a switch. While reminders are on, the switch shows from
/// the start. The origin is the middle of the top edge.
class ReminderControls : public Sprite {
public:
    ReminderControls();

private:
    void showSwitch();
    void flipSwitch();

    Ref<Button> _setReminder;
    Ref<Sprite> _switchRow;
    Ref<ToggleButton> _switch;
};

}  // namespace qm
