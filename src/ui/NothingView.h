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

    // The text, laid out anew for its length.
    void setAlertText(const QString& text);
    // Shows ":/images/<name>.png"; a picture that is missing shows nothing.
    void setErrorImage(const QString& name);
    QString errorImageName() const { return m_errorImageName; }

    // What the placeholder says of an empty list, kept apart from what a failure puts in its
    // place: an empty list after a failed request says it is empty again.
    void setEmptyLook(const QString& text, const QString& picture, bool refreshButtonHidden);
    bool emptyLookHidesButton() const { return m_emptyHidesButton; }
    void showEmptyLook();
    void showFailure(const QString& text);

    // The least height that still shows the whole text and the refresh button (when shown) at
    // the present width; the picture is what gives way below its natural size.
    int minimumContentHeight() const;

    std::function<void()> refreshCallback;

    void awakeFromNib();
    // The refresh button's action.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutParts();
    int textHeight() const;

    QLabel* m_alertLabel = nullptr;
    QLabel* m_errorImage = nullptr;
    QPushButton* m_refreshBtn = nullptr;
    QString m_errorImageName;
    QString m_emptyText;
    QString m_emptyPicture;
    bool m_emptyHidesButton = true;
};
