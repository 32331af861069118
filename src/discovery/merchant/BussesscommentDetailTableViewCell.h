#pragma once

#include "discovery/merchant/BussessComment.h"
#include "ui/BaseTableViewCell.h"
#include "ui/WrappingLabel.h"

#include <memory>

class QLabel;

// One customer's comment: name, time and text. The preview keeps the text to two lines; the
// all-comments list lets it grow.
class BussesscommentDetailTableViewCell : public BaseTableViewCell {
    Q_OBJECT
public:
    explicit BussesscommentDetailTableViewCell(const QString& reuseIdentifier = indentify(),
                                               QWidget* parent = nullptr);
    ~BussesscommentDetailTableViewCell() override;

    static QString indentify() { return indentifyOf<BussesscommentDetailTableViewCell>(); }
    static BussesscommentDetailTableViewCell* newCell() {
        return newCellOf<BussesscommentDetailTableViewCell>();
    }

    void awakeFromNib() override;
    void prepareForReuse() override;

    std::shared_ptr<BussessComment> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<BussessComment> dataModel);

    // 0: as many lines as the text needs.
    void setNumberOfLines(int lines);
    int numberOfLines() const { return m_numberOfLines; }

    // The text's top and side margins; the row's height is the text's height plus kTextMargins.
    static constexpr int kSideMargin = 20;
    static constexpr int kTextTop = 30;
    static constexpr int kTextMargins = 48;
    // The text's font size in pixels as the style sheet gives it; rows are measured in it.
    static constexpr int kTextSize = 13;
    // The least space between the name and the time.
    static constexpr int kNameGap = 8;

    QLabel* user_name = nullptr;
    QLabel* time_label = nullptr;
    WrappingLabel* detail_label = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutLabels();

    std::shared_ptr<BussessComment> m_dataModel;
    int m_numberOfLines = 0;
};
