#pragma once

#include "kit/lists/CollectionView.h"
#include "ui/BaseNavigationBar.h"
#include "ui/BaseViewController.h"

class PagedRecordList;

// One kind of the user's wallet records as a two-column grid of record cards, loaded page by
// page: 1 cashback, 2 consumption, 3 withdrawal. Set the kind before the screen is shown; any
// other kind shows an empty screen that loads nothing. Each appearance reloads page 1.
class MyWalletDetailViewController : public BaseViewController,
                                     public BasenavigationDelegate,
                                     public kit::CollectionViewDataSource,
                                     public kit::CollectionViewDelegate {
    Q_OBJECT
public:
    explicit MyWalletDetailViewController(QWidget* parent = nullptr);
    ~MyWalletDetailViewController() override;

    int selectType() const { return m_selectType; }
    void setSelectType(int selectType) { m_selectType = selectType; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The cashback screen's "返现规则": the rules page.
    void detailBtnClick() override;

    // A page of the kind: true for page 1 (pull-down), false for the next page (pull-up).
    void ruzazirRequestIsHeader(bool isHeader);
    void xiaofeiRequestIsHeader(bool isHeader);
    void TixianRequestIsHeader(bool isHeader);

    static QString pathForType(int selectType);
    static QString titleForType(int selectType);

    kit::CollectionView* collectionView = nullptr;
    PagedRecordList* records() const { return m_records; }
    // The page the next pull-up asks for.
    int page() const;

    static constexpr int kPageSize = 10;

    int numberOfItemsInSection(kit::CollectionView*, int) override;
    kit::CollectionViewCell* cellForItemAtIndexPath(kit::CollectionView* collectionView,
                                                    const kit::IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(kit::CollectionView* collectionView, kit::CollectionViewLayout*,
                                  const kit::IndexPath&) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void load(bool isHeader);

    int m_selectType = 0;
    PagedRecordList* m_records = nullptr;
};
