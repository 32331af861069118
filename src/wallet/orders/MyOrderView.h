#pragma once

#include "ui/MenuPage.h"

// The orders page of the Mine tab: unpaid (with the session's count), cancelled and completed.
class MyOrderView : public MenuPage {
    Q_OBJECT
public:
    explicit MyOrderView(QWidget* parent = nullptr);
    ~MyOrderView() override;

    void updataInfo() override;

protected:
    kit::ViewController* screenForRow(int index) override;
};
