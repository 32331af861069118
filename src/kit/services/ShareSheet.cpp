/*
 * Presents an overlay over the key window with one flat button per known target. A tap goes
 * through choose(): the sheet dismisses itself, the delegate hears the selection, the target's
 * link goes to the clipboard with a short toast, and a success response is posted for later. One
 * file-scope pointer tracks the sheet on screen, so a new presentation replaces it. The sheet
 * follows its window's resizes, covering it with the panel pinned to the bottom.
 */
#include "kit/services/ShareSheet.h"

#include "kit/core/Clock.h"
#include "kit/drawing/View.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/ViewController.h"
#include "kit/screens/Window.h"
#include "kit/services/ShareMessages.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QtDebug>

namespace kit {

namespace {
constexpr int kPanelHeight = 120;
constexpr double kCopiedToastSeconds = 1.5;
// A QPointer, so it turns null by itself once the sheet is deleted and current() never hands out a
// freed sheet.
QPointer<ShareSheet> g_current;
} // namespace

QString ShareSheet::displayName(const QString& platform) {
    if (platform == kWechatSession)
        return QStringLiteral("微信好友");
    if (platform == kWechatTimeline)
        return QStringLiteral("微信朋友圈");
    return {};
}

ShareSheet* ShareSheet::current() {
    return g_current;
}

ShareSheet* ShareSheet::presentSnsIconSheetView(ViewController* controller, const QString& appKey,
                                                const QString& shareText, const QPixmap& shareImage,
                                                const QStringList& snsNames,
                                                ShareSheetDelegate* delegate) {
    // The key window comes first and the controller's window is the fallback; with neither,
    // nothing is shown and null is returned.
    QWidget* window = Window::keyWindow();
    if (!window && controller)
        window = controller->window();
    if (!window)
        return nullptr;
    // A second tap on a share button replaces the sheet rather than stacking another.
    if (g_current)
        g_current->dismiss();
    auto* sheet =
        new ShareSheet(window, controller, appKey, shareText, shareImage, snsNames, delegate);
    g_current = sheet;
    sheet->show();
    sheet->raise();
    return sheet;
}

ShareSheet::ShareSheet(QWidget* window, ViewController* controller, const QString& appKey,
                       const QString& shareText, const QPixmap& shareImage,
                       const QStringList& snsNames, ShareSheetDelegate* delegate)
    : QWidget(window)
    , m_controller(controller)
    , m_delegate(delegate)
    , m_appKey(appKey)
    , m_shareText(shareText)
    , m_shareImage(shareImage) {
    setObjectName(QStringLiteral("shareSheet"));
    setProperty("kitOverlay", true);
    setAttribute(Qt::WA_DeleteOnClose);

    m_panel = kit::named<QWidget>(QStringLiteral("shareSheetPanel"), this);
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#shareSheetPanel { background: white; }"));
    auto* row = new QHBoxLayout(m_panel);
    // Unknown targets get no button and are not kept, so snsNames() can be shorter than the list
    // passed in.
    for (const QString& name : snsNames) {
        const QString title = displayName(name);
        if (title.isEmpty())
            continue;
        m_snsNames << name;
        // The button's object name is the target string, which is what buttonForPlatform matches
        // on.
        auto* button = kit::named<QPushButton>(name, title, m_panel);
        button->setFlat(true);
        button->setMinimumHeight(60);
        connect(button, &QPushButton::clicked, this, [this, name] { choose(name); });
        row->addWidget(button);
        m_buttons << button;
    }
    // Watching the window's events lets place() follow its resizes; the destructor removes the
    // filter.
    window->installEventFilter(this);
    place();
}

ShareSheet::~ShareSheet() {
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
}

QPushButton* ShareSheet::buttonForPlatform(const QString& platform) const {
    for (QPushButton* button : m_buttons) {
        if (button->objectName() == platform)
            return button;
    }
    return nullptr;
}

void ShareSheet::choose(const QString& platform) {
    // dismiss() closes a sheet that deletes itself on close, so the controller and delegate are
    // copied into locals first and no member is read afterwards.
    QPointer<ViewController> controller = m_controller;
    ShareSheetDelegate* delegate = m_delegate;
    dismiss();
    if (!controller)
        return;
    if (delegate)
        delegate->didSelectSocialPlatform(platform);
    // The delegate's callback may have destroyed the presenting screen, so it is checked again.
    if (!controller)
        return;

    const WechatMessage* message = ShareMessages::defaultData().messageForPlatform(platform);
    // With no message for the target, an empty link is copied.
    const QString link = message ? message->url : QString();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(link);
    qInfo().noquote() << "share:" << platform << "link copied to the clipboard:" << link;
    // Without WeChat nothing else would tell the user that the tap did anything.
    auto* toast = kit::named<AlertView>(QStringLiteral("shareCopiedToast"), QString(),
                                        QStringLiteral("链接已复制"));
    toast->setAttribute(Qt::WA_DeleteOnClose);
    toast->show();
    after(kCopiedToastSeconds, toast, [toast] { toast->dismissWithClickedButtonIndex(0, true); });

    // WeChat answers after the app returns to the front, never inside the tap.
    post(controller, [controller, delegate, platform] {
        // The controller is checked again when the posted call runs, since the screen may be gone
        // by then.
        if (controller && delegate)
            delegate->didFinishGetUMSocialDataInViewController({ShareResponse::kSuccess, platform});
    });
}

void ShareSheet::dismiss() {
    // The global is cleared only when it points at this sheet, so dismissing an older sheet leaves
    // a newer one current.
    if (g_current == this)
        g_current = nullptr;
    hide();
    close();
}

void ShareSheet::place() {
    if (!parentWidget())
        return;
    // Covers the whole window and pins the 120-pixel panel to the bottom; an 800-pixel-high window
    // puts the panel at y = 680.
    setGeometry(parentWidget()->rect());
    m_panel->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
}

void ShareSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An alpha of 100 out of 255 dims the window beneath to about 40 percent black.
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

void ShareSheet::mousePressEvent(QMouseEvent* event) {
    // Accepting presses keeps them from reaching the widgets under the overlay.
    event->accept();
}

void ShareSheet::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Only a release outside the panel closes the sheet; releases on the panel's own background do
    // nothing.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

bool ShareSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace kit
