#pragma once

#include "discovery/merchant/BussessComment.h"
#include "discovery/merchant/BussessDetailModel.h"
#include "kit/lists/TableView.h"
#include "ui/BaseTableViewCell.h"

#include <memory>

class QLabel;
class QPushButton;

// The last row of the merchant detail screen: the first comments, and a button to all of them.
class BussessCommentTableViewCell : public BaseTableViewCell,
                                    public kit::TableViewDataSource,
                                    public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit BussessCommentTableViewCell(const QString& reuseIdentifier = indentify(),
                                         QWidget* parent = nullptr);
    ~BussessCommentTableViewCell() override;

    static QString indentify() { return indentifyOf<BussessCommentTableViewCell>(); }
    static BussessCommentTableViewCell* newCell() {
        return newCellOf<BussessCommentTableViewCell>();
    }

    static constexpr int kCommentRowHeight = 70;
    // The row's height beside its comments: the heading and the button.
    static constexpr int kFrameHeight = 100;
    static qreal heightForCommentCount(qsizetype count) {
        return qreal(kCommentRowHeight) * qreal(count) + kFrameHeight;
    }

    void awakeFromNib() override;
    void prepareForReuse() override;

    std::shared_ptr<BussessDetailModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<BussessDetailModel> dataModel) {
        m_dataModel = std::move(dataModel);
    }

    // The screen hands the same list again after each answer; the rows follow it every time.
    std::shared_ptr<BussessCommentList> commentArray();
    void setCommentArray(std::shared_ptr<BussessCommentList> commentArray);

    // Opens the full list of the merchant's comments; before the merchant is known there is no
    // code to ask for, so nothing opens.
    void checkmoreComment();

    QWidget* show_view = nullptr;
    kit::TableView* tableView = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* allCommentLabel = nullptr;
    QPushButton* allCommentButton = nullptr;

    int numberOfRowsInSection(kit::TableView* tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<BussessDetailModel> m_dataModel;
    std::shared_ptr<BussessCommentList> m_commentArray;
};
