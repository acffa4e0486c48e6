#pragma once

#include "display/screens/AbstractScreen.h"
#include "platform/scene/TextField.h"
#include "platform/scene/Timeline.h"

namespace qm {

/// A progress bar with its percentage, the app's version, and two captions that take turns.
class ProgressScreen : public CoreScreen {
public:
    /// What the bar shows, from 0 to 1.
    double progress() const { return _progress; }

    Seconds hide() override;

protected:
    explicit ProgressScreen(std::string_view id);

    /// What every progress screen does as it shows. `page` is its name in the statistics.
    void appear(std::string_view page);

    /// Calls `advanceTime` on every frame, until `stopFollowing` or `hide`.
    void startFollowing();
    void stopFollowing() { _following.cancel(); }

    /// Moves the bar evenly from where it is, in place of any earlier move.
    Tween& moveBar(double progress, Seconds duration);

private:
    void init() override;
    Ref<TextField> addText(std::string_view text, double size, Rect box);
    void addCaption(std::string_view text, double y, Seconds from);
    void updateBar();

    double _progress = 0;
    Ref<TiledImage> _bar;
    Ref<TextField> _percentage;
    Timeline _captions{4.5s};
    Handle _following;
};

}  // namespace qm
