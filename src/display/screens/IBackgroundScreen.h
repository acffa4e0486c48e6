#pragma once

#include "display/screens/IQMScreen.h"

namespace qm {

/// The steps that the background's looks are made of.
class IBackgroundScreen : public virtual IQMScreen {
public:
    struct Lights {
        bool background = true;
        bool characters = true;
    };

    virtual void showLogo(Seconds delay = 0s) = 0;
    virtual void hideLogo(Seconds delay = 0s) = 0;
    virtual void lightsUp(Lights lights, Seconds delay = 0s) = 0;
    virtual void lightsDown(Seconds delay = 0s) = 0;

    /// The characters sink below the screen, and rise again.
    virtual void hideCharacters(Seconds delay = 0s) = 0;
    virtual void showCharacters(Seconds delay = 0s) = 0;

    /// The characters turn visible or invisible at once.
    virtual void addCharacters() = 0;
    virtual void removeCharacters() = 0;

    virtual void blur() = 0;
    virtual void focus() = 0;
};

}  // namespace qm
