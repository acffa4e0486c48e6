#pragma once

#include "platform/scene/DisplayObject.h"

namespace platform {

/// A texture at its own size; a new width or height stretches it.
class Image : public DisplayObject {
public:
    explicit Image(Texture texture = {}) : _texture(std::move(texture)) {}

    const Texture& texture() const { return _texture; }

    /// The image takes the new texture's size; its scale and pivot stay.
    void setTexture(Texture texture);

    void setSmoothing(Smoothing smoothing) { change(_smoothing, smoothing); }

    Rect boundsUnder(const Matrix& matrix) const override { return matrix.apply(_texture.bounds()); }
    std::string_view pictureName() const override { return _texture.name(); }

protected:
    void paint(const Painter& painter) const override;

private:
    Texture _texture;
    Smoothing _smoothing = Smoothing::bilinear;
};

/// A rectangle of one colour. At alpha 0 it still takes touches.
class Quad : public Box {
public:
    Quad(double width, double height, Color color = WHITE);

protected:
    void paint(const Painter& painter) const override;

private:
    Texture _white = Texture::white();
};

/// A picture whose middle stretches while its edges and corners keep their size. It starts at its own size.
class SliceImage : public Box {
public:
    /// Nine slices: `middle` is the part of the texture that stretches both ways.
    SliceImage(Texture texture, Rect middle);

    /// Three slices: the first keeps its size, the next stretches, and the rest keeps its size.
    static Ref<SliceImage> horizontal(const Texture& texture, double first, double middle);
    static Ref<SliceImage> vertical(const Texture& texture, double first, double middle);

    std::string_view pictureName() const override { return _texture.name(); }

protected:
    void paint(const Painter& painter) const override;

private:
    Texture _texture;
    Rect _middle;
};

/// A picture repeated from the top left corner to fill the box. It starts at the size of one tile.
class TiledImage : public Box {
public:
    explicit TiledImage(Texture texture);

    void setSmoothing(Smoothing smoothing) { change(_smoothing, smoothing); }
    std::string_view pictureName() const override { return _texture.name(); }

protected:
    void paint(const Painter& painter) const override;

private:
    Texture _texture;
    Smoothing _smoothing = Smoothing::bilinear;
};

}  // namespace platform
