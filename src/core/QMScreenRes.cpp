/*
 * Converts between the device's pixels and the logical units used for layout, with the figures in
 * one shared Metrics object. init() records the full screen and the design size and subscribes to
 * the native stage. setStageSize() then fits the design to the recorded screen, and later resizes
 * fit it to the new size. Until init() has run, setStageSize() and createSmartViewport() throw,
 * while the plain getters do not check.
 */
#include "core/QMScreenRes.h"

#include "core/QMLogger.h"
#include "platform/scene/Stage.h"

namespace qm {
namespace {

constexpr std::string_view SELF = "[object QMScreenRes]";

struct Metrics : Object {
    void fit(PixelSize screen) {
        // The larger ratio wins, so neither side exceeds the design. With a design of 1024 by 768
        // on 1920 by 1080 pixels the ratios are 1.875 and about 1.41, and the logical size becomes
        // 1024 by 576.
        const double divisor = std::max(screen.width / base.x, screen.height / base.y);
        logical = {screen.width / divisor, screen.height / divisor};
        // Taken from the recorded full screen, not the size passed in, so a resize leaves the
        // scale as it was. A width of 2048 over 1024 gives 2; 1920 gives 1.875, cut to 1.
        contentScale = std::max(static_cast<int>(fullScreen->width / base.x), 1);
        Stage::inst().setStageSize(logical.x, logical.y);
    }

    Point base;
    Point logical;
    std::optional<PixelSize> fullScreen;
    int contentScale = 1;
};

Metrics& initialised() {
    auto& metrics = runState<Metrics>();
    if (!metrics.fullScreen) {
        throw std::logic_error("You must init QMScreenRes before it can be used");
    }
    return metrics;
}

Rect wholeOf(PixelSize screen) {
    return {0, 0, static_cast<double>(screen.width), static_cast<double>(screen.height)};
}

void followResize() {
    const PixelSize size = NativeStage::inst().size();
    QMLogger::log(SELF, "UPDATE VIEWPORT:", size.width, "x", size.height);
    // The viewport is in pixels, whereas the stage size that fit() sets next is in logical units.
    Stage::inst().setViewport(wholeOf(size));
    initialised().fit(size);
    QMLogger::log(SELF, "STAGE ORIENTATION:", toString(NativeStage::inst().orientation()));
}

void refusePortrait(Event& event) {
    const Orientation orientation = *event.data<Orientation>();
    if (isPortrait(orientation)) {
        QMLogger::log(SELF, "PREVENTING STAGE ORIENTATION:", toString(orientation));
        // Keeps listeners further down the line from reacting to a turn that preventDefault() then
        // refuses.
        event.stopImmediatePropagation();
        event.preventDefault();
    }
}

}  // namespace

void QMScreenRes::init(double baseWidth, double baseHeight) {
    auto& metrics = runState<Metrics>();
    auto& stage = NativeStage::inst();
    // The screen size must be stored before IS_PORTRAIT() is called below, because that function
    // reads it.
    const auto [width, height] = metrics.fullScreen.emplace(stage.size());
    // The order of the two arguments does not matter: 1024 and 768 give a base of 768 by 1024 on a
    // portrait screen and 1024 by 768 otherwise.
    const auto [shorter, longer] = std::minmax(baseWidth, baseHeight);
    metrics.base = IS_PORTRAIT() ? Point{shorter, longer} : Point{longer, shorter};
    metrics.listen(stage, NativeStage::RESIZE, followResize);
    metrics.listen(stage, NativeStage::ORIENTATION_CHANGE, refusePortrait);

    QMLogger::log(SELF, "STAGE WIDTH:", width);
    QMLogger::log(SELF, "STAGE HEIGHT:", height);
    QMLogger::log(SELF, "ASPECT RATIO:", static_cast<double>(std::min(width, height)) / std::max(width, height));
}

Rect QMScreenRes::createSmartViewport() {
    // Uses the size recorded by init(), whatever resizes have come since.
    return wholeOf(*initialised().fullScreen);
}

void QMScreenRes::setStageSize() {
    auto& metrics = initialised();
    metrics.fit(*metrics.fullScreen);
    QMLogger::log(SELF, "SCREEN WIDTH:", SCREEN_WIDTH());
    QMLogger::log(SELF, "SCREEN HEIGHT:", SCREEN_HEIGHT());
}

double QMScreenRes::SCREEN_WIDTH() {
    return runState<Metrics>().logical.x;
}

double QMScreenRes::SCREEN_HEIGHT() {
    return runState<Metrics>().logical.y;
}

bool QMScreenRes::IS_PORTRAIT() {
    const auto& screen = runState<Metrics>().fullScreen;
    // False before init() and for a square screen.
    return screen && screen->width < screen->height;
}

int QMScreenRes::CONTENT_SCALE() {
    return runState<Metrics>().contentScale;
}

}  // namespace qm
