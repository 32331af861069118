#pragma once

#include "discovery/news/InformationBannerModel.h"
#include "kit/services/ShareSheet.h"
#include "ui/BaseHtmlViewController.h"
#include "ui/BaseNavigationBar.h"

#include <memory>

class QLabel;

// A news item's web page, whose bar button shares the page to WeChat.
class InformationDetailViewController : public BaseHtmlViewController,
                                        public BasenavigationDelegate,
                                        public kit::ShareSheetDelegate {
    Q_OBJECT
public:
    explicit InformationDetailViewController(QWidget* parent = nullptr);
    ~InformationDetailViewController() override;

    // Pushes the page of an item on the navigation stack of the screen; an item whose address is
    // not a web address is neither opened nor shared. Returns the page pushed, or none.
    static InformationDetailViewController* openItem(kit::ViewController* from,
                                                     std::shared_ptr<InformationBannerModel> item);
    static bool isWebAddress(const QString& address);

    std::shared_ptr<InformationBannerModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<InformationBannerModel> model) {
        m_dataModel = std::move(model);
    }
    // Hidden: it only carries the picture that a share sends.
    QLabel* imageView();

    void viewDidLoad() override;
    void detailBtnClick() override;
    void didSelectSocialPlatform(const QString& platformName) override;
    void didFinishGetUMSocialDataInViewController(const kit::ShareResponse& response) override;

    // The share service's key of the deployment's key set.
    static QString shareAppKey();

private:
    std::shared_ptr<InformationBannerModel> m_dataModel;
    QLabel* m_imageView = nullptr;
};
