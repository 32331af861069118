#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVariantAnimation;
class ScaleEffect;

// The user's own QR code, encoding the stored login phone number, on a white card over the
// dimmed window. It pops in and stays until its close button is tapped.
class MyQrCodeView : public QWidget {
    Q_OBJECT
public:
    // A new view, set up and popping in; the caller adds it where it should cover.
    static MyQrCodeView* init();
    ~MyQrCodeView() override;

    static constexpr int kCardWidth = 270;
    static constexpr int kCardHeight = 320;
    static constexpr int kCodeSide = 210;
    static constexpr int kPopInMs = 500;

    // The text the code holds: the stored login name, or "0" when none is stored.
    static QString codeText();

    void awakeFromNib();
    // The pop-in of a view: its scale runs 0.1, 1.2, 0.9, 1.0 over half a second.
    void shakeToShow(QWidget* view);
    // The close action: the view goes.
    void deletBtn();
    // Covers the widget whole, following its size.
    void pinTo(QWidget* host);

    QWidget* backView = nullptr;
    QWidget* itmeView = nullptr;
    QLabel* qrCodeImage = nullptr;
    QPushButton* closeButton = nullptr;
    // The scale the card is drawn at now; 1 once the pop-in has ended.
    qreal cardScale() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MyQrCodeView();
    void layoutCard();

    ScaleEffect* m_scale = nullptr;
    QVariantAnimation* m_popIn = nullptr;
};
