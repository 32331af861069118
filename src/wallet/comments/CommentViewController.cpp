#include "wallet/comments/CommentViewController.h"

#include "kit/NavigationController.h"
#include "kit/TextView.h"
#include "net/HttpClient.h"
#include "net/JAlertViewHelper.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/CornerClip.h"
#include "ui/Images.h"
#include "ui/InFlightGuard.h"
#include "ui/RemoteImage.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

CommentViewController::CommentViewController(QWidget* parent)
    : BaseViewController(parent)
    , m_sendGuard(new InFlightGuard(this)) {}

CommentViewController::~CommentViewController() = default;

void CommentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("发表评论"));

    bussessView = new QWidget(this);
    bussessView->setObjectName(QStringLiteral("bussessView"));
    bussessView->setAttribute(Qt::WA_StyledBackground);
    ui::clipCorners(bussessView, 8);
    head_image = new QLabel(bussessView);
    head_image->setObjectName(QStringLiteral("head_image"));
    head_image->setScaledContents(true);
    ui::clipCorners(head_image, -1);
    name_label = new QLabel(bussessView);
    name_label->setObjectName(QStringLiteral("name_label"));
    QFont nameFont = name_label->font();
    nameFont.setPointSizeF(15);
    name_label->setFont(nameFont);
    time_label = new QLabel(bussessView);
    time_label->setObjectName(QStringLiteral("time_label"));
    QFont timeFont = time_label->font();
    timeFont.setPointSizeF(12);
    time_label->setFont(timeFont);

    textView = new kit::TextView(this);
    textView->setObjectName(QStringLiteral("textView"));
    textView->setFrameShape(QFrame::NoFrame);
    QFont textFont = textView->font();
    textFont.setPointSizeF(14);
    textView->setFont(textFont);
    textView->setHint(QStringLiteral("说说您这次消费的感受吧（122字以内）"));
    textView->setShouldChange(
        [](const kit::TextChange& change) { return change.fitsLimit(kTextLimit); });
    ui::clipCorners(textView, 8);
    alerLabel = textView->hintLabel();
    if (alerLabel) {
        alerLabel->setObjectName(QStringLiteral("alerLabel"));
        alerLabel->raise();
    }

    sure_view = new QWidget(this);
    sure_view->setObjectName(QStringLiteral("sure_view"));
    sureButton = new QPushButton(QStringLiteral("提交评论"), sure_view);
    sureButton->setObjectName(QStringLiteral("sure_btn"));
    sureButton->setFlat(true);
    sureButton->setCursor(Qt::PointingHandCursor);
    QFont buttonFont = sureButton->font();
    buttonFont.setPointSizeF(16);
    sureButton->setFont(buttonFont);
    connect(sureButton, &QPushButton::clicked, this, &CommentViewController::sure_btn);
    m_sendGuard->setButton(sureButton);

    if (m_datamodel) {
        ui::showRemoteImage(head_image, m_datamodel->pic,
                            ui::imageNamed(QStringLiteral("loading_error")),
                            kit::RemoteImageLoader::RefreshCached);
        name_label->setText(m_datamodel->mchName);
        time_label->setText(m_datamodel->consumeTime);
    }
    layoutParts();
    for (QWidget* view : {bussessView, static_cast<QWidget*>(textView), sure_view})
        view->show();
}

void CommentViewController::layoutParts() {
    if (!bussessView)
        return;
    const int side = 10;
    const int cardWidth = std::max(0, width() - 2 * side);
    bussessView->setGeometry(side, BaseNavigationBar::kHeight + 10, cardWidth, 70);
    head_image->setGeometry(12, 13, 44, 44);
    const int textLeft = 12 + 44 + 10;
    name_label->setGeometry(textLeft, 12, std::max(0, cardWidth - textLeft - 12), 22);
    time_label->setGeometry(textLeft, 38, std::max(0, cardWidth - textLeft - 12), 20);
    textView->setGeometry(side, bussessView->geometry().bottom() + 11, cardWidth, 160);
    sure_view->setGeometry(20, textView->geometry().bottom() + 31, std::max(0, width() - 40), 44);
    sureButton->setGeometry(sure_view->rect());
    ui::clipCorners(sureButton, -1);
}

void CommentViewController::sure_btn() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    const QString content = textView->toPlainText();
    if (content.isEmpty()) {
        JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("请输入评论内容"), 1.5);
        return;
    }
    if (!m_datamodel || !m_sendGuard->begin(this))
        return;
    const QVariantMap parameters{{QStringLiteral("token"), QVBUserInfo::shareUserInfos()->token()},
                                 {QStringLiteral("id"), m_datamodel->commentId},
                                 {QStringLiteral("content"), content}};
    HttpClient::POST(
        this, QStringLiteral("user/comment/add"), parameters,
        m_sendGuard->success([this](const kit::HttpOperation&, const QJsonValue& response) {
            if (!HttpClient::isSuccessResponse(response))
                return;
            JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("评论提交成功"), 1.5);
            // Sent once: the screen is on its way out.
            m_sendGuard->begin(nullptr);
            if (kit::NavigationController* navigation = navigationController())
                navigation->popViewControllerAnimated(true);
        }),
        m_sendGuard->failure(nullptr));
}

void CommentViewController::mousePressEvent(QMouseEvent* event) {
    // A touch outside the text puts the keyboard away.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    BaseViewController::mousePressEvent(event);
}

void CommentViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    layoutParts();
}
