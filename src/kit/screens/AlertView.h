#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QBoxLayout;

namespace kit {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) = 0;
};

// An alert drawn inside the key window: title, message and buttons over a dimmed screen. With
// no buttons it is a toast: a dark box with the message that lets touches through.
// Button indexes: the cancel button is 0 when there is one, the others follow in order.
class AlertView : public QWidget {
    Q_OBJECT
public:
    explicit AlertView(const QString& title = {}, const QString& message = {},
                       AlertViewDelegate* delegate = nullptr, const QString& cancelButtonTitle = {},
                       const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString message() const { return m_message; }
    void setMessage(const QString& message);
    AlertViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(AlertViewDelegate* delegate) { m_delegate = delegate; }
    int tag() const;
    void setTag(int tag);

    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return m_buttonTitles.size(); }
    int cancelButtonIndex() const { return m_cancelIndex; }
    QString buttonTitleAtIndex(int index) const { return m_buttonTitles.value(index); }

    // Puts the alert over the key window's content, above what is already there.
    void show();
    // Closes the alert without telling the delegate of a tap. With Qt::WA_DeleteOnClose set the
    // alert then deletes itself.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
    bool isShowing() const { return m_showing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void buttonTapped(int index);
    void placePanel();

    QString m_title;
    QString m_message;
    AlertViewDelegate* m_delegate = nullptr;
    QStringList m_buttonTitles;
    int m_cancelIndex = -1;
    bool m_showing = false;

    QWidget* m_panel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QWidget* m_buttonRow = nullptr;
};

} // namespace kit
