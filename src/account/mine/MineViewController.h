#pragma once

#include "ui/BaseNavigationBar.h"
#include "ui/BaseViewController.h"

#include <QList>

class ChangeFollower;
class HeaderImageView;
class HomeVerticalBtn;
class MyCommentView;
class MyMessageView;
class MyOrderView;
class MyWalletView;
class MyWithDrawalView;
class QLabel;
class QPushButton;
class SelectionMark;

// The Mine tab: the user's header (avatar, nickname, grade, points, the way to the profile
// menu), five badged items and, under them, the page of the chosen item: wallet, orders,
// withdrawal, comments or messages. Each time it is shown it asks the server for the user's
// information. Its bar calls the service line and shows the user's QR code.
class MineViewController : public BaseViewController, public BasenavigationDelegate {
    Q_OBJECT
public:
    explicit MineViewController(QWidget* parent = nullptr);
    ~MineViewController() override;

    enum Item { Wallet = 0, Orders, Withdrawal, Comments, Messages };
    static constexpr int kItemTagBase = 10;
    static constexpr int kCaptionTagBase = 100;
    static constexpr int kCallWebViewTag = 1000;
    static constexpr int kHeaderHeight = 200;
    static constexpr int kShortHeaderHeight = 170;
    static constexpr int kItemStripHeight = 60;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void searchUserInfor();
    void setUserInfo();
    void logout();
    // A tap on the item button with that tag (10 to 14).
    void itemAction(int tag);
    void functionItem(HomeVerticalBtn* item, const QString& imageName, const QString& title);
    void addWalletView();
    void addOrderView();
    void addwihtDaraView();
    void addCommentView();
    void addMessageView();
    void checkInfo();
    void backBtnClick() override;
    void detailBtnClick() override;

    Item selectedItem() const { return m_selected; }
    // The page in place now.
    QWidget* currentPage() const { return m_currentPage; }

    QWidget* backView = nullptr;
    HeaderImageView* backImageView = nullptr;
    // Dims the backdrop behind the name, grade and points: a light picture would wash them out.
    QWidget* backdropVeil = nullptr;
    QWidget* infoView = nullptr;
    HeaderImageView* headerImageview = nullptr;
    QLabel* nick_name = nullptr;
    QPushButton* vip_name_btn = nullptr;
    QPushButton* intergaral_btn = nullptr;
    QWidget* checkInfoView = nullptr;
    QPushButton* checkInfoButton = nullptr;
    QWidget* item_view = nullptr;
    QWidget* blackalpaView = nullptr;
    QList<HomeVerticalBtn*> items; // wallet, myorder, mywithdrawal, mycomment, mymessage
    QList<SelectionMark*> marks;   // mark1 to mark5
    QWidget* showView = nullptr;
    int headViewHeght = kHeaderHeight;
    int checkinfoHeight = 32;

    MyWalletView* myWalletView = nullptr;
    MyOrderView* myOrderView = nullptr;
    MyWithDrawalView* myWithDrawalView = nullptr;
    MyCommentView* myCommentView = nullptr;
    MyMessageView* myMessageView = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutViews();
    void putInPlace(QWidget* page);
    // Puts an item's page in place, made the first time it is chosen, and brings it up to date.
    template <class Page> void showPage(Page*& page);
    void showItemSelected(Item item);
    // Brings the page of the chosen item up to date with the session.
    void refreshCurrentPage();
    static QString iconName(Item item, bool selected);

    Item m_selected = Wallet;
    QWidget* m_currentPage = nullptr;
    ChangeFollower* m_changes = nullptr;
    // Answers of an earlier user-information request than the last one sent are stale.
    quint64 m_userInfoGeneration = 0;
};
