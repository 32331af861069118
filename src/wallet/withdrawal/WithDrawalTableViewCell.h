#pragma once

#include "ui/BaseTableViewCell.h"

class QLabel;
class RoundedBox;
class WalletButton;
namespace kit {
class ViewController;
}

// The withdrawal page's one row: the bound card (masked) with its holder and the withdraw
// button, or, while no card is bound, "银行卡" / "添加" leading to the binding form; below them the
// withdrawal notice. The row fills itself from the session each time fill() runs.
class WithDrawalTableViewCell : public BaseTableViewCell {
    Q_OBJECT
public:
    explicit WithDrawalTableViewCell(const QString& reuseIdentifier = indentify(),
                                     QWidget* parent = nullptr);
    ~WithDrawalTableViewCell() override;

    static QString indentify() { return indentifyOf<WithDrawalTableViewCell>(); }
    static WithDrawalTableViewCell* newCell() { return newCellOf<WithDrawalTableViewCell>(); }

    static QString noticeText();
    static constexpr int kNoticeFontPixels = 13;
    // The row's height for a screen width: the notice wrapped to the width less 20, plus the
    // card box, the button and the gaps around them.
    static qreal rowHeight(qreal screenWidth);

    // A card number with all but its first 4 and last 3 characters masked by "*", in groups of
    // four; 6 characters or fewer stay as they are.
    static QString normalNumToBankNum(const QString& number);

    void awakeFromNib() override;
    // Reads the card state from the session.
    void fill();

    // The withdraw button: pushes the withdrawal form (enabled only with a bound card).
    void commit_btnTapped();
    // The card box: pushes the binding form while no card is bound; nothing otherwise.
    void detail_btnTapped();

    RoundedBox* cardView = nullptr;
    QLabel* card_label = nullptr;
    QLabel* detail_label = nullptr;
    RoundedBox* commit_view = nullptr;
    WalletButton* commit_btn = nullptr;
    QLabel* rightBtn = nullptr;
    QLabel* notice_label = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void push(kit::ViewController* screen);
    void layoutCard();
};
