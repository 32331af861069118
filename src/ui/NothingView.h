#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The placeholder that covers an empty list or one whose request failed: a picture, a text and
// an optional refresh button.
class NothingView : public QWidget {
    Q_OBJECT
public:
    explicit NothingView(QWidget* parent = nullptr);
    ~NothingView() override;

    static NothingView* newView();

    QLabel* alertLabel() const { return m_alertLabel; }
    QLabel* error_image() const { return m_errorImage; }
    QPushButton* refresh_btn() const { return m_refreshBtn; }

    // Shows ":/images/<name>.png"; a picture that is missing shows nothing.
    void setErrorImage(const QString& name);
    QString errorImageName() const { return m_errorImageName; }

    std::function<void()> refreshCallback;

    void awakeFromNib();
    // The refresh button's action.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_alertLabel = nullptr;
    QLabel* m_errorImage = nullptr;
    QPushButton* m_refreshBtn = nullptr;
    QString m_errorImageName;
};
