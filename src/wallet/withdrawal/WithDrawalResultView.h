#pragma once

#include <QWidget>

class MoView;
class QLabel;
class RoundedBox;
class WalletButton;

// What covers the withdrawal form after a successful withdrawal: an orange disc on which a white
// tick draws itself, a line of text and a round button that leads back.
class WithDrawalResultView : public QWidget {
    Q_OBJECT
public:
    explicit WithDrawalResultView(QWidget* parent = nullptr);
    ~WithDrawalResultView() override;

    // Starts the mark: loading, then success at once; the button takes taps once it has drawn.
    void buttonAction();
    // Pops the form that shows this view.
    void sureBtn();

    QWidget* moView = nullptr;
    QLabel* alerLabel = nullptr;
    RoundedBox* sureView = nullptr;
    WalletButton* sure_btn = nullptr;
    MoView* anmintionView = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
