#pragma once

#include "display/popups/AbstractPopup.h"

namespace qm {

class SyncDropped;

/// The base of the two popups that help when nothing is heard: a sync panel, four question cards and the Ignore and
/// Report buttons, in place of the base popup's panel on strings.
class HelpPanel : public AbstractPopup {
public:
    void show() override;
    Seconds hide() override;
    void unload() override;

protected:
    /// `copySection` names the element of `QMGlobals::COPY` that holds the cards' texts.
    explicit HelpPanel(const char* copySection);

    virtual void describe(SyncDropped& panel) = 0;
    virtual void report() = 0;

    void create() override;
    void addChildren() override;
    void addListeners() override;
    void calculatePosition() override;
    void closed() override;

private:
    struct Item {
        Ref<DisplayObject> object;
        double restY;
        /// Before it drops in or falls away.
        Seconds delay;
    };

    void place(const Ref<DisplayObject>& object, double y, Seconds delay);

    const char* _copySection;
    /// From the top down.
    std::vector<Item> _items;
    Ref<DisplayObject> _ignore;
    Ref<DisplayObject> _report;
    bool _closed = false;
};

}  // namespace qm
