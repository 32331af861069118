#pragma once

#include "ui/BaseTableViewCell.h"
#include "wallet/comments/WaitCommentModel.h"

#include <functional>
#include <memory>

class QLabel;
class RoundedBox;
class RoundedImageLabel;
class WalletButton;

// A consumption waiting for a comment: the merchant's picture, name and the time, with a button
// that asks the screen to open the writing screen for it.
class WaitCommentTableViewCell : public BaseTableViewCell {
    Q_OBJECT
public:
    explicit WaitCommentTableViewCell(const QString& reuseIdentifier = indentify(),
                                      QWidget* parent = nullptr);
    ~WaitCommentTableViewCell() override;

    static QString indentify() { return indentifyOf<WaitCommentTableViewCell>(); }
    static WaitCommentTableViewCell* newCell() { return newCellOf<WaitCommentTableViewCell>(); }

    // 68 points of a 567-point-high screen, in proportion on every other.
    static qreal rowHeight(qreal screenHeight) { return screenHeight * 68 / 567; }

    void awakeFromNib() override;
    void prepareForReuse() override;

    std::shared_ptr<WaitCommentModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<WaitCommentModel> dataModel);

    using CommentAction = std::function<void(const std::shared_ptr<WaitCommentModel>& record)>;
    void setCommentAction(CommentAction action) { m_commentAction = std::move(action); }
    // The comment button's action.
    void comment_btnAction();

    RoundedBox* item_view = nullptr;
    RoundedImageLabel* head_image = nullptr;
    QLabel* name_label = nullptr;
    QLabel* time_label = nullptr;
    RoundedBox* comment_view = nullptr;
    WalletButton* comment_btn = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<WaitCommentModel> m_dataModel;
    CommentAction m_commentAction;
};
