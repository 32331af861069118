#pragma once

#include <QPixmap>
#include <QWidget>

#include <utility>

namespace kit {

// A new widget of that kind, made from the arguments, under the object name that the style
// sheet, the tests and the script driver find it by.
template <class Widget, class... Args> Widget* named(const QString& objectName, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(objectName);
    return widget;
}

// Tags: small integers that screens use to find their own subviews again.
void setTag(QWidget* view, int tag);
int tag(const QWidget* view);
// The view itself when it carries the tag, else the first descendant that does (breadth first).
QWidget* viewWithTag(QWidget* view, int tag);

// Rounds the view's corners and clips the view and everything in it to them, at every size the
// view takes from now on; a radius of 0 takes the rounding away.
void setCornerRadius(QWidget* view, qreal radius);

// The picture scaled to cover the size without being stretched, its overflow cut off evenly at
// both ends (a view's aspect fill); the picture itself when either is empty.
QPixmap coveringPicture(const QPixmap& picture, QSize size);

} // namespace kit
