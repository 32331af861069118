/*
 * A menu page with two rows. The constructor builds the rows through updataInfo, and screenForRow
 * turns a tapped row's index into a new screen.
 */
#include "wallet/comments/MyCommentView.h"

#include "wallet/comments/WaitCommentViewController.h"
#include "wallet/comments/YetCommentViewController.h"

MyCommentView::MyCommentView(QWidget* parent)
    : MenuPage(QStringLiteral("myCommentView"), QStringLiteral("commentMenuTable"), parent) {
    updataInfo();
}

MyCommentView::~MyCommentView() = default;

void MyCommentView::updataInfo() {
    const QString zero = QStringLiteral("0");
    setRows({
        row(QStringLiteral("已评论"), QStringLiteral("icon_have-comments"), zero),
        row(QStringLiteral("待评论"), QStringLiteral("icon_no-comments"), zero),
    });
}

// Indexes follow the order the rows were given to setRows in updataInfo; any other index yields
// null.
kit::ViewController* MyCommentView::screenForRow(int index) {
    if (index == 0)
        return new YetCommentViewController;
    if (index == 1)
        return new WaitCommentViewController;
    return nullptr;
}
