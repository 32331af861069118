#pragma once

#include "discovery/home/HomeBannerModel.h"
#include "discovery/merchant/BussessComment.h"
#include "discovery/merchant/BussessDetailModel.h"
#include "kit/lists/TableView.h"
#include "ui/BaseViewController.h"

#include <functional>
#include <memory>

// One merchant: its photos and name, address, description and the first comments. The opener
// hands the merchant as the list knows it; the screen asks for the rest.
class BussessDetailViewController : public BaseViewController,
                                    public kit::TableViewDataSource,
                                    public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit BussessDetailViewController(QWidget* parent = nullptr);
    ~BussessDetailViewController() override;

    // Makes the map screen for a merchant at (latitude, longitude); tests put their own in its place.
    using MapScreenFactory = std::function<kit::ViewController*(
        double latitude, double longitude, std::shared_ptr<BussessDetailModel> dataModel)>;
    static void setMapScreenFactory(MapScreenFactory factory);
    static const MapScreenFactory& mapScreenFactory();

    static constexpr int kRowCount = 4;
    static constexpr int kPreviewCount = 3;

    std::shared_ptr<HomeBannerModel> model() const { return m_model; }
    void setModel(std::shared_ptr<HomeBannerModel> model) { m_model = std::move(model); }
    std::shared_ptr<BussessDetailModel> dataModel() const { return m_dataModel; }
    std::shared_ptr<BussessCommentList> commentArray();
    kit::TableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;

    // The height the description needs on a screen of that width (an empty one measured as the
    // text shown in its place).
    static qreal cellHeight(const QString& desc, qreal screenWidth);

    int numberOfRowsInSection(kit::TableView* tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void requestDetail();
    void requestComments();

    std::shared_ptr<HomeBannerModel> m_model;
    std::shared_ptr<BussessDetailModel> m_dataModel;
    std::shared_ptr<BussessCommentList> m_commentArray;
    kit::TableView* m_tableView = nullptr;
};
