#pragma once

#include "kit/lists/TableViewCell.h"
#include "wallet/comments/YetCommentModel.h"

#include <memory>

class QLabel;
class RoundedBox;
class RoundedImageLabel;

// One of the user's own comments: the merchant, the time of the consumption and the text, which
// the row grows to hold.
class YetCommentTableViewCell : public kit::TableViewCell {
    Q_OBJECT
public:
    explicit YetCommentTableViewCell(const QString& reuseIdentifier = indentify(),
                                     QWidget* parent = nullptr);
    ~YetCommentTableViewCell() override;

    static QString indentify() { return QStringLiteral("YetCommentTableViewCell"); }
    static YetCommentTableViewCell* newCell();

    static constexpr int kTextPixelSize = 13;
    // The text's width is the screen's less this; the row is the text's height plus kTextMargins.
    static constexpr int kTextSideRoom = 50;
    static constexpr int kTextMargins = 95;
    static qreal cellHeight(const QString& content, qreal screenWidth);

    void awakeFromNib();
    void prepareForReuse() override;

    std::shared_ptr<YetCommentModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<YetCommentModel> dataModel);

    RoundedBox* commentView = nullptr;
    RoundedImageLabel* head_image = nullptr;
    QLabel* commentPreson_label = nullptr;
    QLabel* time_label = nullptr;
    QLabel* comment_detail_label = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<YetCommentModel> m_dataModel;
};
