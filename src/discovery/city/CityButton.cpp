#include "discovery/city/CityButton.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"

#include <QLabel>
#include <QPainter>

namespace {
// What a name keeps clear of the border on either side.
constexpr int kTitlePadding = 4;
} // namespace

CityButton::CityButton(QWidget* parent)
    : QAbstractButton(parent) {
    m_container = new QWidget(this);
    // Touches must reach the button itself, not the label's holder.
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A long name ("克孜勒苏柯尔克孜自治州") ends in "…" clear of the border.
    m_titleName = kit::named<ElidedLabel>(QStringLiteral("cityButtonTitle"), m_container);
    m_titleName->setAlignment(Qt::AlignCenter);
    m_titleName->setContentsMargins(kTitlePadding, 0, kTitlePadding, 0);
}

CityButton::~CityButton() = default;

void CityButton::setCityItem(std::shared_ptr<CityItem> item) {
    if (!item)
        return;
    m_cityItem = std::move(item);
    m_titleName->setText(m_cityItem->titleName);
    setText(kit::plainButtonTitle(m_cityItem->titleName));
}

void CityButton::setIndex(int index) {
    m_index = index;
    kit::setTag(this, index);
}

void CityButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(ui::hairlineColor());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CityButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    m_container->setGeometry(rect());
    m_titleName->setGeometry(m_container->rect());
}
