#include "wallet/comments/CommentViewController.h"

#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Label.h"
#include "kit/text/TextView.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"
#include "ui/RoundedBox.h"
#include "ui/RoundedImageLabel.h"
#include "ui/WalletButton.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int kHeadSize = 44;
constexpr int kButtonHeight = 44;

void setPixelSize(QWidget* widget, int size) {
    QFont font = widget->font();
    font.setPixelSize(size);
    widget->setFont(font);
}

} // namespace

CommentViewController::CommentViewController(QWidget* parent)
    : BaseViewController(parent)
    , m_sendGuard(new InFlightGuard(this)) {}

CommentViewController::~CommentViewController() = default;

void CommentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("发表评论"));

    bussessView = new RoundedBox(this);
    bussessView->setObjectName(QStringLiteral("bussessView"));
    bussessView->setFillColor(Qt::white);
    bussessView->setCornerRadius(8);
    head_image = new RoundedImageLabel(bussessView);
    head_image->setObjectName(QStringLiteral("head_image"));
    name_label = new ElidedLabel(bussessView);
    name_label->setObjectName(QStringLiteral("name_label"));
    time_label = new kit::Label(bussessView);
    time_label->setObjectName(QStringLiteral("time_label"));

    m_textBox = new RoundedBox(this);
    m_textBox->setFillColor(Qt::white);
    m_textBox->setCornerRadius(8);
    textView = new kit::TextView(m_textBox);
    textView->setObjectName(QStringLiteral("textView"));
    textView->setFrameShape(QFrame::NoFrame);
    textView->setHint(QStringLiteral("说说您这次消费的感受吧（122字以内）"));
    textView->setShouldChange(
        [](const kit::TextChange& change) { return change.fitsLimit(kTextLimit); });
    alerLabel = textView->hintLabel();
    if (alerLabel) {
        alerLabel->setObjectName(QStringLiteral("alerLabel"));
        alerLabel->raise();
    }

    sure_view = new QWidget(this);
    sure_view->setObjectName(QStringLiteral("sure_view"));
    sureButton = new WalletButton(QStringLiteral("提交评论"), sure_view);
    sureButton->setObjectName(QStringLiteral("sure_btn"));
    sureButton->setFillColor(ui::accentColor(), ui::whitegrayColor());
    sureButton->setTitleColor(Qt::white);
    sureButton->setCornerRadius(kButtonHeight / 2.0);
    sureButton->setCursor(Qt::PointingHandCursor);
    setPixelSize(sureButton, 16);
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
    for (QWidget* view :
         {static_cast<QWidget*>(bussessView), static_cast<QWidget*>(m_textBox), sure_view})
        view->show();
}

void CommentViewController::layoutParts() {
    if (!bussessView)
        return;
    const int side = 10;
    const int cardWidth = std::max(0, width() - 2 * side);
    bussessView->setGeometry(side, BaseNavigationBar::kHeight + 10, cardWidth, 70);
    head_image->setGeometry(12, 13, kHeadSize, kHeadSize);
    const int textLeft = 12 + kHeadSize + 10;
    name_label->setGeometry(textLeft, 14, std::max(0, cardWidth - textLeft - 12), 20);
    time_label->setGeometry(textLeft, 38, std::max(0, cardWidth - textLeft - 12), 18);
    m_textBox->setGeometry(side, bussessView->geometry().bottom() + 11, cardWidth, 160);
    textView->setGeometry(m_textBox->rect().adjusted(6, 6, -6, -6));
    sure_view->setGeometry(20, m_textBox->geometry().bottom() + 31, std::max(0, width() - 40),
                           kButtonHeight);
    sureButton->setGeometry(sure_view->rect());
}

void CommentViewController::sure_btn() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    const QString content = textView->toPlainText();
    if (content.isEmpty()) {
        JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("请输入评论内容"), 1.5);
        return;
    }
    if (!m_datamodel)
        return;
    const QVariantMap parameters{{QStringLiteral("token"), QVBUserInfo::shareUserInfos()->token()},
                                 {QStringLiteral("id"), m_datamodel->commentId},
                                 {QStringLiteral("content"), content}};
    HttpClient::change(
        *m_sendGuard, this, QStringLiteral("user/comment/add"), parameters, {},
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            if (!HttpClient::isSuccessResponse(response))
                return;
            JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("评论提交成功"), 1.5);
            // Sent once: the screen is on its way out.
            m_sendGuard->begin(nullptr);
            if (kit::NavigationController* navigation = navigationController())
                navigation->popViewControllerAnimated(true);
        },
        nullptr);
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
