#pragma once

#include "account/invitations/RecommendMerchantModel.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/TableView.h"
#include "kit/services/ShareSheet.h"
#include "ui/BaseNavigationBar.h"
#include "ui/BaseViewController.h"

#include <QList>

#include <memory>

class DropArrowView;
class InFlightGuard;
class PagedRecordList;
class QLabel;
class QPushButton;
class QVariantAnimation;
class WalletButton;

// The user's invitations: the profit earned from the merchants the user recommended, as record
// cards of all merchants or of one picked from a drop-down, the invitation rules, and a button
// that fetches the user's invitation link and shares it to WeChat.
class MyInvitationViewController : public BaseViewController,
                                   public BasenavigationDelegate,
                                   public kit::CollectionViewDataSource,
                                   public kit::CollectionViewDelegate,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public kit::ShareSheetDelegate {
    Q_OBJECT
public:
    explicit MyInvitationViewController(QWidget* parent = nullptr);
    ~MyInvitationViewController() override;

    static constexpr int kPageSize = 20;
    static constexpr int kHeadBottom = 104;
    static constexpr int kInviteBarHeight = 44;
    static constexpr int kDropDownHeight = 150;
    static constexpr int kDropDownMs = 200;

    void viewDidLoad() override;

    // The filter entries, once, when the screen is made.
    void RecommendMerchantListRequest();
    // Page 1 (pull-down) or the next page of the records of a merchant ("" for all).
    void invitationRequest(bool isHeader, const QString& targetMchCode);
    void select_btn(QPushButton* button);
    void invitationBtn();
    void detailBtnClick() override;
    // Picks a filter entry as a tap on its row of the drop-down does.
    void selectMerchant(int row);

    // The share key set by the bundle identifier, as at start-up.
    static QString shareAppKey();

    // The card size on a grid of that width, on a screen of that width.
    static QSizeF cardSize(qreal gridWidth, qreal screenWidth);

    QString targetMchCodeId() const { return m_targetMchCodeId; }
    const QList<std::shared_ptr<RecommendMerchantModel>>& mchDataSouceArray() const {
        return m_mchDataSouceArray;
    }
    PagedRecordList* records() const { return m_records; }
    int page() const;
    bool isDropDownOpen() const;

    kit::CollectionView* collectionView = nullptr;
    QLabel* moneyLabel = nullptr;
    QLabel* mchLabel = nullptr;
    DropArrowView* markImageView = nullptr;
    WalletButton* invitationButton = nullptr;
    QPushButton* selectButton = nullptr;
    QWidget* selectView = nullptr;
    kit::TableView* tableView();
    QWidget* backView();

    // Grid.
    int numberOfItemsInSection(kit::CollectionView*, int) override;
    kit::CollectionViewCell* cellForItemAtIndexPath(kit::CollectionView* view,
                                                    const kit::IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(kit::CollectionView* view, kit::CollectionViewLayout*,
                                  const kit::IndexPath&) override;
    // Drop-down.
    int numberOfRowsInSection(kit::TableView*, int) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView* tableView,
                                 const kit::IndexPath& indexPath) override;
    // Share sheet.
    void didSelectSocialPlatform(const QString& platformName) override;
    void didFinishGetUMSocialDataInViewController(const kit::ShareResponse& response) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutViews();
    void turnArrow(qreal radians);
    void showTotal(const QJsonObject& response, bool reload);
    void switchTarget(const QString& mchCode);

    kit::TableView* m_tableView = nullptr;
    QWidget* m_backView = nullptr;
    QWidget* m_inviteBar = nullptr;
    QLabel* m_totalCaption = nullptr;
    PagedRecordList* m_records = nullptr;
    InFlightGuard* m_inviteGuard = nullptr;
    QVariantAnimation* m_arrowTurn = nullptr;
    QList<std::shared_ptr<RecommendMerchantModel>> m_mchDataSouceArray;
    QString m_targetMchCodeId;
    qsizetype m_shownCount = 0;
};
