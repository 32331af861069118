/*
 * Declares the news list's card cell, which keeps the model it shows, exposes its item view and
 * labels, and fixes the height the list gives every item row.
 */
#pragma once

#include "discovery/news/InformationBannerModel.h"
#include "ui/BaseTableViewCell.h"

#include <memory>

class QLabel;

// A news item in the list: a card with the picture, the title and the time.
class InformationDetailTableViewCell : public BaseTableViewCell {
    Q_OBJECT
public:
    explicit InformationDetailTableViewCell(const QString& reuseIdentifier = indentify(),
                                            QWidget* parent = nullptr);
    ~InformationDetailTableViewCell() override;

    static QString indentify() { return indentifyOf<InformationDetailTableViewCell>(); }
    static InformationDetailTableViewCell* newCell() {
        return newCellOf<InformationDetailTableViewCell>();
    }
    // heightForRowAtIndexPath in the news list returns this for every row except the banner row.
    // resizeEvent derives the card and picture sizes from the resulting content height.
    static constexpr qreal kRowHeight = 105;

    void awakeFromNib() override;

    // Stores the model and fills the labels from it; a null model is stored, but the labels are
    // left unchanged.
    void setDataModel(std::shared_ptr<InformationBannerModel> model);
    std::shared_ptr<InformationBannerModel> dataModel() const { return m_dataModel; }

    QWidget* itemView() const { return m_itemView; }
    QLabel* detailImage() const { return m_detailImage; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<InformationBannerModel> m_dataModel;
    QWidget* m_itemView = nullptr;
    QLabel* m_detailImage = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
};
