#pragma once

#include <memory>

#include "platform/display_object.hpp"
#include "platform/image.hpp"
#include "platform/library.hpp"

namespace rt {

// An SVG shape of the art library. The pointer hits its drawn pixels, not its box.
class ShapeLeaf final : public DisplayObject {
 public:
  ShapeLeaf(Runtime& runtime, const Symbol& symbol);
  std::string_view className() const override { return symbol_->className; }
  Rect localContentBounds() const override;
  bool hitsContent(Point local) const override;
  void appendContent(DrawList& out, const Affine& m, float alpha) const override;
  bool isLeaf() const override { return true; }
  const Symbol& symbol() const { return *symbol_; }

 private:
  const Symbol* symbol_;
};

// Text of the art library; the pointer hits its whole box.
class TextLeaf final : public DisplayObject {
 public:
  TextLeaf(Runtime& runtime, const Symbol& symbol);
  std::string_view className() const override { return symbol_->className; }
  Rect localContentBounds() const override;
  bool hitsContent(Point local) const override;
  void appendContent(DrawList& out, const Affine& m, float alpha) const override;
  bool isLeaf() const override { return true; }

 private:
  const Symbol* symbol_;
};

// Decoded pixels, one unit per pixel; the pointer hits its opaque pixels.
class BitmapLeaf final : public DisplayObject {
 public:
  BitmapLeaf(Runtime& runtime, std::shared_ptr<const Image> image);
  std::string_view className() const override { return "Bitmap"; }
  Rect localContentBounds() const override;
  bool hitsContent(Point local) const override;
  void appendContent(DrawList& out, const Affine& m, float alpha) const override;
  bool isLeaf() const override { return true; }

 private:
  std::shared_ptr<const Image> image_;
};

}  // namespace rt
