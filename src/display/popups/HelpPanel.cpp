/*
 * Shows a column made of a sync notice, four help cards and two buttons, whose pieces drop in from
 * above and fall out below one after another. `create` records each piece in `_items` with its
 * rest height and delay, and adding, showing and hiding run over that list. The base's panels are
 * not built and its movement of the whole popup is not used, but its closing steps are.
 */
#include "display/popups/HelpPanel.h"

#include "core/QMGlobals.h"
#include "core/QMScreenRes.h"
#include "display/components/HelpButton.h"
#include "display/components/SyncAlert.h"
#include "platform/runtime/Text.h"
#include "platform/scene/Button.h"

namespace qm {
namespace {

struct Spacing {
    double underPanel;
    double betweenCards;
    double overButtons;
    double cardScale;
};

constexpr Seconds STAGGER = 0.05s;
constexpr Seconds MOVE_TIME = 0.5s;

}  // namespace

HelpPanel::HelpPanel(const char* copySection)
    : AbstractPopup(TYPE_ERROR, {.showLight = false, .canClose = false, .canOverride = false}),
      _copySection(copySection) {}

void HelpPanel::create() {
    const auto spacing = byScreenHeight<Spacing>({0, 10, 20, 1}, {-5, 7.5, 17, 1}, {-10, 5, 15, 0.8});
    // The notice waits 0.25 s, the cards 0.2, 0.15, 0.1 and 0.05 s, and the buttons not at all, so
    // the lowest pieces move first.
    Seconds delay = 5 * STAGGER;

    const auto panel = make<SyncDropped>();
    describe(*panel);
    panel->setScale(0.8);
    place(panel, 0, delay);

    double y = panel->height() + spacing.underPanel;
    for (const char* name : {"faq1", "faq2", "faq3", "faq4"}) {
        const pugi::xml_node texts =
            QMGlobals::COPY().child(_copySection).find_child_by_attribute("state", "name", name);
        const auto card = make<HelpButton>(texture("help_white_bg"), trimmed(texts.child_value("title")),
                                           trimmed(texts.child_value("subTitle")));
        card->setScale(spacing.cardScale);
        place(card, y, delay -= STAGGER);
        y += card->height() + spacing.betweenCards;
    }

    const auto makeButton = [&](std::string_view name, double x) {
        auto button = make<Button>(texture(name));
        button->alignPivot();
        button->setX(x);
        // The loop has added a gap after the last card too, which is taken off again here.
        place(button, y - spacing.betweenCards + spacing.overButtons, 0s);
        return button;
    };
    _ignore = makeButton("help_btn_ignore", -150);
    _report = makeButton("help_btn_report_a_problem", 150);
}

void HelpPanel::place(const Ref<DisplayObject>& object, double y, Seconds delay) {
    object->setY(y);
    _items.push_back({object, y, delay});
}

void HelpPanel::addChildren() {
    for (const Item& item : _items) {
        addChild(item.object);
    }
}

void HelpPanel::addListeners() {
    untilLeave(listen(*_ignore, Event::TRIGGERED, [this] { hide(); }));
    untilLeave(listen(*_report, Event::TRIGGERED, [this] {
        // The buttons can still be tapped while they fall, and a second tap must not report again.
        if (_showing) {
            report();
            hide();
        }
    }));
}

void HelpPanel::calculatePosition() {
    // The column is laid out from y = 0 down, so its pivot must be centred before it is put at the
    // screen's centre.
    alignPivot();
    setPosition(QMScreenRes::SCREEN_CENTER_X(), QMScreenRes::SCREEN_CENTER_Y());
}

void HelpPanel::show() {
    if (std::exchange(_showing, true)) {
        return;
    }
    setVisible(true);
    for (const Item& item : _items) {
        item.object->setY(item.restY - QMScreenRes::SCREEN_HEIGHT());
        tween(item.object).y(item.restY).over(MOVE_TIME).delay(item.delay).ease(Ease::backOut);
    }
}

Seconds HelpPanel::hide() {
    if (!std::exchange(_showing, false)) {
        return 0s;
    }
    for (const Item& item : _items) {
        const double belowScreen = item.restY + QMScreenRes::SCREEN_HEIGHT();
        tween(item.object).y(belowScreen).over(MOVE_TIME).delay(item.delay).ease(Ease::cubicIn);
    }
    // The first item has the longest delay, so the last piece is gone after 0.25 + 0.5 = 0.75 s.
    after(_items.front().delay + MOVE_TIME, [this] { closed(); });
    return 0s;
}

void HelpPanel::closed() {
    // Both the timer in `hide` and `unload` call this, in either order; the base's steps run for
    // the first call alone.
    if (!std::exchange(_closed, true)) {
        AbstractPopup::closed();
    }
}

void HelpPanel::unload() {
    // The manager removes this popup without waiting for its fall, and the top bar must come back all the same.
    closed();
    AbstractPopup::unload();
}

}  // namespace qm
