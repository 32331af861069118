#pragma once

#include <QRectF>

#include <functional>

class QWidget;

namespace kit {
class ScrollView;
}

// The "loading more" footer of a scroll view. Making it starts the loading: the action runs at
// once when there is one.
QWidget* loadingMoreWithFrame(kit::ScrollView* scrollView, const QRectF& frame,
                              const std::function<void()>& action);
