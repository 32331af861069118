#pragma once

#include "ui/BaseViewController.h"

// The Mine tab's place until the account screens fill it.
class MineViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit MineViewController(QWidget* parent = nullptr);
    ~MineViewController() override;

    void viewDidLoad() override;
};
