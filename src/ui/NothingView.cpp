#include "ui/NothingView.h"

#include "kit/Label.h"
#include "ui/Images.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

NothingView::NothingView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("NothingView"));
    m_errorImage = new kit::Label(this);
    m_errorImage->setObjectName(QStringLiteral("error_image"));
    m_errorImage->setAlignment(Qt::AlignCenter);
    m_alertLabel = new kit::Label(this);
    m_alertLabel->setObjectName(QStringLiteral("alertLabel"));
    m_alertLabel->setAlignment(Qt::AlignCenter);
    m_alertLabel->setWordWrap(true);
    m_refreshBtn = new QPushButton(QStringLiteral("重新加载"), this);
    m_refreshBtn->setObjectName(QStringLiteral("refresh_btn"));
    connect(m_refreshBtn, &QPushButton::clicked, this, &NothingView::refresh);
}

NothingView::~NothingView() = default;

NothingView* NothingView::newView() {
    auto* view = new NothingView;
    view->awakeFromNib();
    return view;
}

// The background, the text's grey and the accent frame of the button are the style sheet's.
void NothingView::awakeFromNib() {
    setAttribute(Qt::WA_StyledBackground);
    // The picture never spills out of its frame.
    m_errorImage->setScaledContents(false);
}

void NothingView::setErrorImage(const QString& name) {
    m_errorImageName = name;
    const QPixmap picture = ui::imageNamed(name);
    if (picture.isNull())
        m_errorImage->clear();
    else
        m_errorImage->setPixmap(picture);
    resizeEvent(nullptr);
}

void NothingView::refresh() {
    if (refreshCallback)
        refreshCallback();
}

void NothingView::resizeEvent(QResizeEvent*) {
    const int w = width();
    const QPixmap* picture = nullptr;
    const QPixmap shown = m_errorImage->pixmap();
    if (!shown.isNull())
        picture = &shown;
    const QSize pictureSize =
        picture ? picture->deviceIndependentSize().toSize().boundedTo(size()) : QSize(0, 0);
    const int blockHeight = pictureSize.height() + 12 + 40 + 12 + 36;
    int y = std::max(0, (height() - blockHeight) / 2 - 30);
    m_errorImage->setGeometry((w - pictureSize.width()) / 2, y, pictureSize.width(),
                              pictureSize.height());
    y += pictureSize.height() + 12;
    m_alertLabel->setGeometry(20, y, std::max(0, w - 40), 40);
    y += 40 + 12;
    m_refreshBtn->setGeometry((w - 120) / 2, y, 120, 36);
}
