#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/Matrix.h"
#include "platform/scene/Texture.h"

namespace platform {

/// 0xRRGGBB
using Color = std::uint32_t;

inline constexpr Color WHITE = 0xFFFFFF;
inline constexpr Color BLACK = 0x000000;

enum class BlendMode { inherit, normal, multiply, none };
enum class Smoothing { none, bilinear, trilinear };

/// One rectangle of a page, ready to be drawn. It is valid while the object that painted it is unchanged.
struct PaintedQuad {
    TexturePage* page;
    /// In pixels of the page.
    Rect source;
    Rect target;
    Matrix matrix;
    Color color;
    double alpha;
    BlendMode blend;
    Smoothing smoothing;
    /// In the same space as the result of `matrix`.
    std::optional<Rect> clip;
};

using DrawList = std::vector<PaintedQuad>;

/// What a display object paints with: it carries the place, opacity and blending that the object has inherited.
class Painter {
public:
    explicit Painter(DrawList& list, Matrix matrix = {}) : _list(&list), _matrix(matrix) {}

    Painter within(const Matrix& matrix, double alpha, BlendMode blend) const;
    Painter clippedTo(const Rect& area) const;

    /// Draws `part` of the texture, in its logical units, over `target`.
    void draw(const Texture& texture, const Rect& part, const Rect& target, Color color, Smoothing smoothing) const;

    /// Draws what was painted earlier into a list of its own.
    void replay(const DrawList& list) const;

private:
    DrawList* _list;
    Matrix _matrix;
    double _alpha = 1;
    BlendMode _blend = BlendMode::inherit;
    std::optional<Rect> _clip;
};

}  // namespace platform
