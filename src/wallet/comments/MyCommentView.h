#pragma once

#include "ui/MenuPage.h"

// The comments page of the Mine tab: the user's own comments and the consumptions waiting for
// one.
class MyCommentView : public MenuPage {
    Q_OBJECT
public:
    explicit MyCommentView(QWidget* parent = nullptr);
    ~MyCommentView() override;

    // Rebuilds the two rows.
    void updataInfo() override;

protected:
    kit::ViewController* screenForRow(int index) override;
};
