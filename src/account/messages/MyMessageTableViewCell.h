#pragma once

#include "account/messages/MessafeModel.h"
#include "kit/lists/TableViewCell.h"

#include <memory>

class QLabel;
class RoundedBox;

// One service message on a rounded card: its title, its whole text and its time.
class MyMessageTableViewCell : public kit::TableViewCell {
    Q_OBJECT
public:
    explicit MyMessageTableViewCell(const QString& reuseIdentifier = indentify(),
                                    QWidget* parent = nullptr);
    ~MyMessageTableViewCell() override;

    static QString indentify() { return QStringLiteral("MyMessageTableViewCell"); }
    static MyMessageTableViewCell* newCell();

    // The font of the message text, in which its height is measured.
    static QFont detailFont();
    static constexpr int kDetailPixelSize = 13;
    // Everything of a row but its text: 56 + 16 + 8 + 20 + 10.
    static constexpr int kFixedHeight = 110;
    static constexpr qreal kCornerRadius = 8;
    // The height a message text needs in the row on a screen of that width.
    static qreal cellHeight(const QString& content, qreal screenWidth);

    void awakeFromNib();

    std::shared_ptr<MessafeModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<MessafeModel> model);

    QLabel* titel_label = nullptr;
    QLabel* detail_label = nullptr;
    QLabel* time_label = nullptr;
    RoundedBox* item_view = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCard();

    std::shared_ptr<MessafeModel> m_dataModel;
};
