#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>

namespace ui {

// Sizes are in points (device-independent); the pictures made are drawn at the screen's scale.

// The whole picture drawn into a new, transparent picture of exactly that size.
QPixmap resizeImageWithSize(const QPixmap& image, const QSizeF& size);
// Only the width is read: a picture wider than it is scaled down to it, keeping its aspect;
// any other picture is returned as it is (never enlarged).
QPixmap imageResizeWithWidthScaleSize(const QPixmap& image, const QSizeF& size);
// A picture wider than size's width becomes size's height high, keeping its aspect.
QPixmap imageResizeWithHeightScaleSize(const QPixmap& image, const QSizeF& size);

// A transparent picture of the frame's size with the frame filled by the colour (so a frame not
// at the origin leaves part of it transparent).
QPixmap imageWithColor(const QColor& color, const QRectF& frame);
QPixmap imageWithColor(const QColor& color);

// The picture's shape in one colour: each pixel keeps its opacity and takes the colour (a white
// icon drawn for a white card).
QPixmap tintedImage(const QPixmap& image, const QColor& color);

} // namespace ui
