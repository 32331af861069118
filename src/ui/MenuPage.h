#pragma once

#include "kit/lists/TableView.h"
#include "ui/MyWalletViewModel.h"

#include <QList>
#include <QWidget>

#include <memory>

namespace kit {
class ViewController;
}

// A page of the Mine tab that is a menu: rows of icon, title and count badge on the screen's
// background, each opening a screen on the tab's navigation stack. A page says which rows it
// has (updataInfo, sent after each refresh of the user) and what each row opens.
class MenuPage : public QWidget, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT
public:
    ~MenuPage() override;

    kit::TableView* tableView() const { return m_tableView; }
    const QList<std::shared_ptr<MyWalletViewModel>>& datasouceArray() const {
        return m_datasouceArray;
    }

    // Rebuilds the rows from the session.
    virtual void updataInfo() = 0;

    int numberOfRowsInSection(kit::TableView* tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView* tableView,
                                 const kit::IndexPath& indexPath) override;

protected:
    MenuPage(const QString& pageName, const QString& tableName, QWidget* parent);

    static std::shared_ptr<MyWalletViewModel> row(const QString& title, const QString& imageName,
                                                  const QString& count);
    void setRows(QList<std::shared_ptr<MyWalletViewModel>> rows);
    // The screen a row opens, made only once there is a stack to push it on; none for a row
    // that opens nothing.
    virtual kit::ViewController* screenForRow(int index) = 0;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    kit::TableView* m_tableView = nullptr;
    QList<std::shared_ptr<MyWalletViewModel>> m_datasouceArray;
};
