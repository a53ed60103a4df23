/*
 * Gives the three kinds of drawable leaf their box, their hit test and their entry in the draw
 * list. Each leaf draws from art it points to, a library symbol or a shared image, and works in
 * that art's own units; the caller hands in the transform and alpha for drawing.
 */
#include "platform/leaves.hpp"

#include "platform/runtime.hpp"

namespace rt {

ShapeLeaf::ShapeLeaf(Runtime& runtime, const Symbol& symbol)
    : DisplayObject(runtime), symbol_(&symbol) {}

Rect ShapeLeaf::localContentBounds() const {
  return {0, 0, symbol_->shape.width, symbol_->shape.height};
}

bool ShapeLeaf::hitsContent(Point local) const {
  if (!localContentBounds().contains(local)) return false;
  // The cheap box test has passed. Without a mask the whole box counts as hit.
  const CoverageMask* mask = runtime().coverage(*symbol_);
  return mask ? mask->covers(local) : true;
}

void ShapeLeaf::appendContent(DrawList& out, const Affine& m, float alpha) const {
  out.push_back({DrawItem::Kind::Shape, symbol_, nullptr, m, alpha});
}

TextLeaf::TextLeaf(Runtime& runtime, const Symbol& symbol)
    : DisplayObject(runtime), symbol_(&symbol) {}

Rect TextLeaf::localContentBounds() const {
  return {0, 0, symbol_->text.width, symbol_->text.height};
}

bool TextLeaf::hitsContent(Point local) const {
  return localContentBounds().contains(local);
}

void TextLeaf::appendContent(DrawList& out, const Affine& m, float alpha) const {
  out.push_back({DrawItem::Kind::Text, symbol_, nullptr, m, alpha});
}

BitmapLeaf::BitmapLeaf(Runtime& runtime, std::shared_ptr<const Image> image)
    : DisplayObject(runtime), image_(std::move(image)) {}

Rect BitmapLeaf::localContentBounds() const {
  if (!image_) return {};
  return {0, 0, static_cast<double>(image_->width), static_cast<double>(image_->height)};
}

bool BitmapLeaf::hitsContent(Point local) const {
  if (!image_ || !localContentBounds().contains(local)) return false;
  // Index of the pixel's alpha byte. In an image 10 wide, the point (3.7, 2.2) gives (2 * 10 + 3)
  // * 4 + 3 = 95. The box test above rules out negative coordinates, which the casts could not
  // take.
  size_t i = (static_cast<size_t>(local.y) * static_cast<size_t>(image_->width) +
              static_cast<size_t>(local.x)) *
                 4 +
             3;
  return i < image_->rgba.size() && image_->rgba[i] > 0;
}

void BitmapLeaf::appendContent(DrawList& out, const Affine& m, float alpha) const {
  // The item holds a bare pointer, so the list is usable only while something keeps the image
  // alive.
  if (image_) out.push_back({DrawItem::Kind::Bitmap, nullptr, image_.get(), m, alpha});
}

}  // namespace rt
