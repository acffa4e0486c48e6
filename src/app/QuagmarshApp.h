#pragma once

#include "core/Prelude.h"
#include "framework/LVShellApp.h"

namespace qm {

/// The app's shell: it sets up the native stage and the splash, and starts the display list with `QMMain` on it.
class QuagmarshApp : public lv::LVShellApp {
public:
    QuagmarshApp();

protected:
    void initAnalytics() override;
    void addedToStage() override;
    void startAppExecution() override;
    void onResize() override;
    void onAppActivated() override;
    void onAppDeactivating() override;
};

/// The document class: the object that a run begins with.
class quagmarsh : public QuagmarshApp {
public:
    quagmarsh();

    /// Starts the app in the current run.
    static void launch();
};

}  // namespace qm
