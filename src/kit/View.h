#pragma once

#include <QWidget>

namespace kit {

// Tags: small integers that screens use to find their own subviews again.
void setTag(QWidget* view, int tag);
int tag(const QWidget* view);
// The view itself when it carries the tag, else the first descendant that does (breadth first).
QWidget* viewWithTag(QWidget* view, int tag);

} // namespace kit
