/*
 * Maps points and rectangles between nested coordinate spaces. Products chain the spaces from the
 * outside in, and the inverse leads back, for instance from the screen to the stage.
 */
#pragma once

#include <cmath>
#include <optional>

#include "platform/runtime/Geometry.h"

namespace platform {

/// An affine map of the plane.
struct Matrix {
    // The defaults form the identity. A step of 1 in x becomes (a, b), and a step of 1 in y
    // becomes (c, d).
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    /// The upright box around the mapped rectangle.
    Rect apply(const Rect& rect) const {
        // The corners are the mapped origin plus neither, one or both side vectors, so negative
        // parts move the left and top edges. With a = 0, b = 1, c = -1, d = 0, a 10 by 20
        // rectangle at the origin becomes x -20, y 0, 20 by 10.
        const Point origin = apply(Point{rect.x, rect.y});
        const Point across{a * rect.width, b * rect.width};
        const Point down{c * rect.height, d * rect.height};
        return {origin.x + std::min(across.x, 0.0) + std::min(down.x, 0.0),
                origin.y + std::min(across.y, 0.0) + std::min(down.y, 0.0), std::abs(across.x) + std::abs(down.x),
                std::abs(across.y) + std::abs(down.y)};
    }

    /// `inner` first, then this.
    Matrix operator*(const Matrix& inner) const {
        const Point origin = apply(Point{inner.tx, inner.ty});
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                origin.x,
                origin.y};
    }

    /// None when the map squashes the plane flat.
    std::optional<Matrix> inverse() const {
        const double det = a * d - b * c;
        if (det == 0) {
            return std::nullopt;
        }
        // The last two values undo the shift after scaling: a scale of 2 with tx = 10 inverts to
        // 0.5 with tx = -5.
        return Matrix{d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
};

}  // namespace platform
