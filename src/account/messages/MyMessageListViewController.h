#pragma once

#include "ui/BaseViewController.h"

class MessageTable;
namespace kit {
class TableView;
}

// The messages as a screen of their own, opened by a notification about news from the service.
// It reloads page 1 each time it is shown.
class MyMessageListViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit MyMessageListViewController(QWidget* parent = nullptr);
    ~MyMessageListViewController() override;

    kit::TableView* tableView() const;
    MessageTable* messages() const { return m_messages; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    MessageTable* m_messages = nullptr;
};
