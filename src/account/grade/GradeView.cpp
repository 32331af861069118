/*
 * Draws one ladder step: a coloured disc holding the grade's white icon, a bar beside it, and the
 * range text under the bar. The three children are created on first access and then reused, so
 * gradeViewwithimage can run again on the same widget. It places and fills the children, then
 * hands the length to showgradeAnmaition, which animates the bar's geometry from wherever the bar
 * already is.
 */
#include "account/grade/GradeView.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/Colors.h"
#include "ui/Images.h"
#include "ui/RoundedBox.h"

#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>

namespace {

// The ladder's icons are white: each sits on a disc of its step's colour.
QPixmap onDisc(const QPixmap& icon, const QColor& color) {
    // Drawn at three times the 19 icon side (57 square) and scaled down by the label so the disc
    // edge stays smooth. The icon fills the middle, inset 9 on each side (57 / 6).
    const int side = GradeView::kIconSide * 3;
    QPixmap disc(side, side);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(disc.rect());
    // A missing image leaves the plain disc.
    if (!icon.isNull()) {
        const int inset = side / 6;
        painter.drawPixmap(disc.rect().adjusted(inset, inset, -inset, -inset), icon);
    }
    return disc;
}

} // namespace

GradeView::GradeView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("GradeView"));
}

GradeView::~GradeView() = default;

QLabel* GradeView::imageView() {
    if (!m_imageView) {
        m_imageView = kit::named<kit::Label>(QStringLiteral("imageView"), this);
        m_imageView->setScaledContents(true);
    }
    return m_imageView;
}

QWidget* GradeView::showGradeView() {
    if (!m_showGradeView) {
        auto* bar = kit::named<RoundedBox>(QStringLiteral("showGradeView"), this);
        bar->setCornerRadius(kBarRadius);
        m_showGradeView = bar;
    }
    return m_showGradeView;
}

QLabel* GradeView::label() {
    if (!m_label) {
        m_label = kit::named<kit::Label>(QStringLiteral("label"), this);
    }
    return m_label;
}

void GradeView::gradeViewwithimage(const QString& image, const QString& gradeColor, qreal length,
                                   const QString& gradeRange) {
    QLabel* icon = imageView();
    icon->setGeometry(kMargin, kMargin, kIconSide, kIconSide);
    icon->setPixmap(onDisc(ui::imageNamed(image), ui::colorWithHexText(gradeColor)));
    icon->show();

    auto* bar = static_cast<RoundedBox*>(showGradeView());
    // The bar starts at zero width at x 35 (8 + 19 + 8), level with the icon's top, so the
    // animation can grow it.
    bar->setGeometry(barLeading(), kMargin, 0, kBarHeight);
    bar->setFillColor(ui::colorWithHexText(gradeColor));
    bar->show();

    QLabel* range = label();
    // Placed under the bar, 8 + 6 + 1 = 15 from the top.
    range->setGeometry(barLeading(), kMargin + kBarHeight + 1, 300, 22);
    range->setText(gradeRange);
    range->show();

    // The length is truncated to whole points here.
    showgradeAnmaition(int(length));
}

void GradeView::showgradeAnmaition(int length) {
    QWidget* bar = showGradeView();
    // One animation per step, made on first use and owned by this widget.
    if (!m_grow) {
        m_grow = new QPropertyAnimation(bar, "geometry", this);
        m_grow->setDuration(kGrowMs);
    }
    // Stopping first and then starting from the present geometry lets a second call redirect a
    // running grow instead of jumping back. Negative lengths become 0.
    m_grow->stop();
    m_grow->setStartValue(bar->geometry());
    m_grow->setEndValue(QRect(barLeading(), kMargin, std::max(0, length), kBarHeight));
    m_grow->start();
}
