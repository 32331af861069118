/*
 * The comment screen. viewDidLoad builds the merchant card, the rounded text box and the send
 * button, and fills the card from the data model when one is set. layoutParts places them again on
 * every resize. Sending clears the focus, refuses empty text, needs a model, and posts the record
 * id and the text through the in-flight guard. The store step posts kCommentAddSuccess; a
 * successful finish shows a toast, shuts the guard and pops the screen.
 */
#include "wallet/comments/CommentViewController.h"

#include "kit/drawing/View.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Label.h"
#include "kit/text/TextView.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/ChangeNotice.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"
#include "ui/Images.h"
#include "ui/NotificationNames.h"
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

    bussessView = kit::named<RoundedBox>(QStringLiteral("bussessView"), this);
    bussessView->setFillColor(Qt::white);
    bussessView->setCornerRadius(8);
    head_image = kit::named<RoundedImageLabel>(QStringLiteral("head_image"), bussessView);
    name_label = kit::named<ElidedLabel>(QStringLiteral("name_label"), bussessView);
    time_label = kit::named<kit::Label>(QStringLiteral("time_label"), bussessView);

    m_textBox = new RoundedBox(this);
    m_textBox->setFillColor(Qt::white);
    m_textBox->setCornerRadius(8);
    textView = kit::named<kit::TextView>(QStringLiteral("textView"), m_textBox);
    textView->setFrameShape(QFrame::NoFrame);
    textView->setHint(QStringLiteral("说说您这次消费的感受吧（122字以内）"));
    // Any change that would take the text beyond 122 characters is refused.
    textView->setShouldChange(
        [](const kit::TextChange& change) { return change.fitsLimit(kTextLimit); });
    alerLabel = textView->hintLabel();
    // The text view may have no hint label; the name and raise are then skipped.
    if (alerLabel) {
        alerLabel->setObjectName(QStringLiteral("alerLabel"));
        // Raised so the hint stays drawn above the text view's contents.
        alerLabel->raise();
    }

    sure_view = kit::named<QWidget>(QStringLiteral("sure_view"), this);
    sureButton =
        kit::named<WalletButton>(QStringLiteral("sure_btn"), QStringLiteral("提交评论"), sure_view);
    sureButton->setFillColor(ui::accentColor(), ui::whitegrayColor());
    sureButton->setTitleColor(Qt::white);
    sureButton->setCornerRadius(kButtonHeight / 2.0);
    sureButton->setCursor(Qt::PointingHandCursor);
    setPixelSize(sureButton, 16);
    connect(sureButton, &QPushButton::clicked, this, &CommentViewController::sure_btn);
    m_sendGuard->setButton(sureButton);

    // Without a model the card stays blank, and sending does nothing.
    if (m_datamodel) {
        ui::showRemoteImage(head_image, m_datamodel->pic,
                            ui::imageNamed(QStringLiteral("loading_error")),
                            kit::RemoteImageLoader::RefreshCached);
        name_label->setText(m_datamodel->mchName);
        time_label->setText(m_datamodel->consumeTime);
    }
    layoutParts();
    // The parts are shown only after the first layout has placed them.
    for (QWidget* view :
         {static_cast<QWidget*>(bussessView), static_cast<QWidget*>(m_textBox), sure_view})
        view->show();
}

void CommentViewController::layoutParts() {
    // A resize can come before viewDidLoad has made the parts.
    if (!bussessView)
        return;
    const int side = 10;
    const int cardWidth = std::max(0, width() - 2 * side);
    bussessView->setGeometry(side, BaseNavigationBar::kHeight + 10, cardWidth, 70);
    head_image->setGeometry(12, 13, kHeadSize, kHeadSize);
    // The text starts at 12 + 44 + 10 = 66, to the right of the picture.
    const int textLeft = 12 + kHeadSize + 10;
    name_label->setGeometry(textLeft, 14, std::max(0, cardWidth - textLeft - 12), 20);
    time_label->setGeometry(textLeft, 38, std::max(0, cardWidth - textLeft - 12), 18);
    // bottom() is the card's last pixel row, so adding 11 leaves a 10-pixel gap; the same holds
    // for the 31 below.
    m_textBox->setGeometry(side, bussessView->geometry().bottom() + 11, cardWidth, 160);
    textView->setGeometry(m_textBox->rect().adjusted(6, 6, -6, -6));
    sure_view->setGeometry(20, m_textBox->geometry().bottom() + 31, std::max(0, width() - 40),
                           kButtonHeight);
    sureButton->setGeometry(sure_view->rect());
}

void CommentViewController::sure_btn() {
    // Clearing the focus ends any edit in progress before the text is read.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    const QString content = textView->toPlainText();
    // Only a truly empty text is refused; text made only of spaces is sent.
    if (content.isEmpty()) {
        JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("请输入评论内容"), 1.5);
        return;
    }
    // Without a model there is no record id to send, so nothing happens.
    if (!m_datamodel)
        return;
    const QVariantMap parameters = QVBUserInfo::withSessionToken(
        {{QStringLiteral("id"), m_datamodel->commentId}, {QStringLiteral("content"), content}});
    HttpClient::change(
        *m_sendGuard, this, QStringLiteral("user/comment/add"), parameters,
        ui::postWhenStored(NotificationNames::kCommentAddSuccess),
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            // On a failed response the screen stays and the guard is not shut.
            if (!HttpClient::isSuccessResponse(response))
                return;
            JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("评论提交成功"), 1.5);
            // Sent once: the screen is on its way out.
            m_sendGuard->keepShut();
            if (kit::NavigationController* navigation = navigationController())
                navigation->popViewControllerAnimated(true);
        },
        nullptr);
}

void CommentViewController::mousePressEvent(QMouseEvent* event) {
    // A touch outside the text puts the keyboard away.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // The press still goes on to the base class after the focus is cleared.
    BaseViewController::mousePressEvent(event);
}

void CommentViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    layoutParts();
}
