#pragma once

#include "kit/lists/TableView.h"
#include "ui/BaseViewController.h"

// The member grade: the user's points within the present band and the ladder of grades, from
// the session's points alone.
class MyGradeViewController : public BaseViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit MyGradeViewController(QWidget* parent = nullptr);
    ~MyGradeViewController() override;

    kit::TableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView*, int) override { return 1; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    kit::TableView* m_tableView = nullptr;
};
