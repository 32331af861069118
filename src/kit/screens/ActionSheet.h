#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPropertyAnimation;
class QPushButton;

namespace kit {

class ActionSheet;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet* actionSheet, int buttonIndex) = 0;
};

// A list of choices that slides up from the bottom of the key window over a dimmed screen.
// Button indexes: the destructive button first (when there is one), then the other buttons in
// the order they were given or added, the cancel button last. The sheet lists them in that order
// and closes itself after a tap, deleting itself once it has slid away.
class ActionSheet : public QWidget {
    Q_OBJECT
public:
    ActionSheet(const QString& title, ActionSheetDelegate* delegate,
                const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                const QStringList& otherButtonTitles = {});
    ~ActionSheet() override;

    QString title() const { return m_title; }
    ActionSheetDelegate* delegate() const { return m_delegate; }
    void setDelegate(ActionSheetDelegate* delegate) { m_delegate = delegate; }

    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const;
    QString buttonTitleAtIndex(int index) const;
    // -1 when the sheet has no such button.
    int cancelButtonIndex() const;
    int destructiveButtonIndex() const;
    int firstOtherButtonIndex() const;

    // Shows the sheet over the key window. The view is the one it is shown for: when that view
    // goes, the sheet closes without telling anyone.
    void showInView(QWidget* view);
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
    bool isVisibleSheet() const { return m_showing; }

    static constexpr int kSlideMs = 250;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList titles() const;
    void rebuild();
    void placePanel(bool shown);
    void buttonTapped(int index);

    QString m_title;
    ActionSheetDelegate* m_delegate = nullptr;
    QString m_cancelTitle;
    QString m_destructiveTitle;
    QStringList m_otherTitles;
    bool m_showing = false;
    bool m_dismissing = false;
    QPointer<QWidget> m_view;
    QWidget* m_panel = nullptr;
    QPointer<QPropertyAnimation> m_slide;
};

} // namespace kit
