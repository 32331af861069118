#pragma once

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;

namespace kit {

class ViewController;

struct ShareResponse {
    static constexpr int kSuccess = 200;
    int responseCode = 0;
    QString platform;
};

// What the presenting screen hears from the sheet. Both are optional.
class ShareSheetDelegate {
public:
    virtual ~ShareSheetDelegate() = default;
    virtual void didSelectSocialPlatform(const QString& platformName) { Q_UNUSED(platformName); }
    virtual void didFinishGetUMSocialDataInViewController(const ShareResponse& response) {
        Q_UNUSED(response);
    }
};

// The share sheet: one button per target over the dimmed window; a tap beside the panel closes
// it without sharing. WeChat does not exist on a desktop, so delivering a message copies its
// link to the clipboard and reports the share as finished with 200, as WeChat would on return.
class ShareSheet : public QWidget {
    Q_OBJECT
public:
    static inline const QString kWechatSession = QStringLiteral("wxsession");
    static inline const QString kWechatTimeline = QStringLiteral("wxtimeline");

    // Shows the sheet in the key window. The delegate is heard only while the presenting screen
    // exists. Targets without a name the sheet knows are left out.
    static ShareSheet* presentSnsIconSheetView(ViewController* controller, const QString& appKey,
                                               const QString& shareText, const QPixmap& shareImage,
                                               const QStringList& snsNames,
                                               ShareSheetDelegate* delegate);
    // The sheet on screen, or none.
    static ShareSheet* current();

    // "微信好友" and "微信朋友圈"; empty for an unknown target.
    static QString displayName(const QString& platform);

    ~ShareSheet() override;

    QString appKey() const { return m_appKey; }
    QString shareText() const { return m_shareText; }
    QPixmap shareImage() const { return m_shareImage; }
    QStringList snsNames() const { return m_snsNames; }
    QPushButton* buttonForPlatform(const QString& platform) const;

    // What a tap on a target does; the sheet closes first.
    void choose(const QString& platform);
    void dismiss();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShareSheet(QWidget* window, ViewController* controller, const QString& appKey,
               const QString& shareText, const QPixmap& shareImage, const QStringList& snsNames,
               ShareSheetDelegate* delegate);
    void place();

    QPointer<ViewController> m_controller;
    ShareSheetDelegate* m_delegate = nullptr;
    QString m_appKey;
    QString m_shareText;
    QPixmap m_shareImage;
    QStringList m_snsNames;
    QWidget* m_panel = nullptr;
    QList<QPushButton*> m_buttons;
};

} // namespace kit
