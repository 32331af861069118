/*
 * Builds a load-more footer with no parent: a hidden indicator and a centred label filling the
 * frame. It runs the action before returning, so whatever the action does happens before the
 * caller places the footer, and the caller owns the returned widget.
 */
#include "discovery/photos/ZBWaterViewLoadingMore.h"

#include "kit/drawing/View.h"
#include "kit/lists/ScrollView.h"
#include "kit/text/Label.h"

#include <QFont>
#include <QLabel>

QWidget* loadingMoreWithFrame(kit::ScrollView* scrollView, const QRectF& frame,
                              const std::function<void()>& action) {
    Q_UNUSED(scrollView);
    // No parent is given, so the caller must parent or delete the footer.
    auto* footer = kit::named<QWidget>(QStringLiteral("loadingMoreFooter"));
    footer->setGeometry(frame.toRect());

    // The activity indicator is never started, and a stopped indicator is not drawn.
    auto* indicator = kit::named<QWidget>(QStringLiteral("loadingMoreIndicator"), footer);
    // A 40-high frame gives a 20-point square indicator at y 10, 60 points left of the centre.
    const qreal side = frame.height() - 20;
    indicator->setGeometry(QRectF(frame.width() * 0.5 - 60, 10, side, side).toRect());
    indicator->setVisible(false);

    auto* label = kit::named<kit::Label>(QStringLiteral("loadingMoreLabel"),
                                         QStringLiteral("正在加载"), footer);
    label->setGeometry(0, 0, int(frame.width()), int(frame.height()));
    label->setAlignment(Qt::AlignCenter);

    if (action)
        action();
    return footer;
}
