/*
 * Collects quads into a draw list while state is passed down the display tree. Painters are
 * values: `within` and `clippedTo` return changed copies that share one list, so a parent's state
 * is untouched and quads keep the order of drawing.
 */
#include "platform/scene/Painter.h"

namespace platform {

Painter Painter::within(const Matrix& matrix, double alpha, BlendMode blend) const {
    Painter inner = *this;
    inner._matrix = _matrix * matrix;
    inner._alpha = _alpha * alpha;
    inner._blend = blend == BlendMode::inherit ? _blend : blend;
    return inner;
}

Painter Painter::clippedTo(const Rect& area) const {
    Painter inner = *this;
    // The clip is kept in the list's space as an upright box, so under a rotation it is the box
    // around the area.
    const Rect clip = _matrix.apply(area);
    inner._clip = _clip ? _clip->intersected(clip) : clip;
    return inner;
}

void Painter::draw(const Texture& texture, const Rect& part, const Rect& target, Color color,
                   Smoothing smoothing) const {
    if (texture && !target.isEmpty()) {
        _list->push_back(
            {texture.page().get(), texture.pixelsOf(part), target, _matrix, color, _alpha, _blend, smoothing, _clip});
    }
}

void Painter::replay(const DrawList& list) const {
    for (PaintedQuad quad : list) {
        // The recorded clip is in the space that `quad.matrix` maps into, so it must be applied
        // before that matrix is added.
        const Painter inner = (quad.clip ? clippedTo(*quad.clip) : *this).within(quad.matrix, quad.alpha, quad.blend);
        quad.matrix = inner._matrix;
        quad.alpha = inner._alpha;
        quad.blend = inner._blend;
        quad.clip = inner._clip;
        _list->push_back(quad);
    }
}

}  // namespace platform
