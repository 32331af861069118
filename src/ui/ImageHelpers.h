#pragma once

#include <QColor>
#include <QImage>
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

// A picture made to fit: wider than size's width, it is scaled to that width (aspect kept), and
// when it is then taller than size's height, to that height instead. Encoded as JPEG at full
// quality (PNG when JPEG cannot be made); an encoding longer than byteLimit is recompressed as
// JPEG at the quality byteLimit / length, and the picture is what that decodes to.
QPixmap lessThanFrameSize(const QPixmap& image, qint64 byteLimit, const QSizeF& size);
// lessThanFrameSize with the limit 0: fitted and recompressed at the lowest quality.
QPixmap imageWithSize(const QPixmap& image, const QSizeF& size);

// How a camera's picture is stored, against how it is meant to be seen (the EXIF orientations
// 1 to 8 in this order).
enum class ImageOrientation {
    Up,
    UpMirrored,
    Down,
    DownMirrored,
    LeftMirrored,
    Right,
    RightMirrored,
    Left,
};
// The picture turned upright: an upright one is returned as it is.
QImage fixOrientation(const QImage& image, ImageOrientation orientation);

// A transparent picture of the frame's size with the frame filled by the colour (so a frame not
// at the origin leaves part of it transparent).
QPixmap imageWithColor(const QColor& color, const QRectF& frame);
QPixmap imageWithColor(const QColor& color);

// The picture's shape in one colour: each pixel keeps its opacity and takes the colour (a white
// icon drawn for a white card).
QPixmap tintedImage(const QPixmap& image, const QColor& color);

} // namespace ui
