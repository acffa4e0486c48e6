/*
 * Walks the scene depth first and lists the pictures and texts that can be seen, in the order in
 * which they are met. Each step down carries the matrix to stage units and the part of the stage
 * still in view.
 */
#include "drive/OnShow.h"

#include "platform/scene/Stage.h"

namespace drive {

using namespace platform;

namespace {

void collect(const DisplayObject& object, const Matrix& parentToStage, Rect view, std::vector<Shown>& shown) {
    if (!object.isVisible() || object.alpha() <= 0) {
        return;
    }
    const Matrix toStage = parentToStage * object.matrix();
    if (const auto* sprite = dynamic_cast<const Sprite*>(&object)) {
        if (sprite->clip()) {
            // `view` is a copy, so a clip narrows it for this sprite's children and not for its
            // siblings.
            view = view.intersected(toStage.apply(*sprite->clip()));
        }
        for (const auto& child : sprite->children()) {
            collect(*child, toStage, view, shown);
        }
        return;
    }
    const auto* text = dynamic_cast<const TextField*>(&object);
    const Rect bounds = object.boundsUnder(toStage);
    const Rect inView = bounds.intersected(view);
    if (!inView.isEmpty() && (text != nullptr ? !text->text().empty() : !object.pictureName().empty())) {
        shown.push_back({&object, text, bounds, inView});
    }
}

}  // namespace

std::vector<Shown> everythingOnShow() {
    const Stage& stage = Stage::inst();
    std::vector<Shown> shown;
    collect(stage, {}, stage.area(), shown);
    // The native stage is measured in screen units; the inverse matrix brings it to the logical
    // units of the first list.
    collect(NativeStage::inst(), stage.toScreen().inverse().value_or(Matrix()), stage.area(), shown);
    return shown;
}

}  // namespace drive
