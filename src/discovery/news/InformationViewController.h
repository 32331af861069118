#pragma once

#include "discovery/news/InformationBannerModel.h"
#include "kit/lists/TableView.h"
#include "ui/BaseViewController.h"

#include <QPointer>

#include <memory>

// The news tab: the banner of top news with the activity button, and the news list below it,
// 20 items to a page, reloaded by pulling down and grown by pulling up. Needs no login.
class InformationViewController : public BaseViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit InformationViewController(QWidget* parent = nullptr);
    ~InformationViewController() override;

    static constexpr int kPageSize = 20;

    kit::TableView* tableView() const { return m_tableView; }
    std::shared_ptr<InformationList> bannerArray();
    std::shared_ptr<InformationList> dataSouceArray();
    int page() const { return m_page; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void getBannerRequest();
    // isRefresh: a pull-down reload from page 1, else the next page.
    void alldetailReqest(bool isRefresh);
    void getTopInfoRequest();

    int numberOfRowsInSection(kit::TableView* tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView* tableView,
                                 const kit::IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void endRefreshing();
    void judgePlaceholder();
    void layoutTable();

    kit::TableView* m_tableView = nullptr;
    std::shared_ptr<InformationList> m_bannerArray;
    std::shared_ptr<InformationList> m_dataSouceArray;
    int m_page = 1;
    // Raised by every reload from page 1: an answer asked for before it belongs to a list that
    // is no longer shown.
    quint64 m_listGeneration = 0;
};
