#pragma once

#include "kit/lists/TableView.h"
#include "kit/screens/ActionSheet.h"
#include "ui/BaseViewController.h"
#include "ui/MyWalletViewModel.h"

#include <QImage>
#include <QList>

#include <memory>

class InFlightGuard;
class RequestSequence;

// The profile menu: change the avatar (from the photo library or the camera, uploaded to the
// cloud storage and then saved), the nickname and the password, see the member grade and the
// shipping addresses, and log out.
class MyInfoEditViewController : public BaseViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public kit::ActionSheetDelegate {
    Q_OBJECT
public:
    explicit MyInfoEditViewController(QWidget* parent = nullptr);
    ~MyInfoEditViewController() override;

    enum Row { Avatar = 0, NickName, Password, Grade, Addresses, LogOut };
    static constexpr int kRowHeight = 66;

    void viewDidLoad() override;

    kit::TableView* tableView() const { return m_tableView; }
    const QList<std::shared_ptr<MyWalletViewModel>>& datasouceArray() const {
        return m_datasouceArray;
    }

    void actionSheetClickedButtonAtIndex(kit::ActionSheet* actionSheet, int buttonIndex) override;
    void prsentAlbum();
    void prsentCamera();
    // The chosen picture: asks for an upload token, then uploads it and saves it, as one intent.
    void imagePicked(const QImage& image);
    void logout();
    // Whether an avatar change is on its way (a second one waits for it).
    bool isSavingAvatar() const;

    int numberOfRowsInSection(kit::TableView*, int) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override {
        return kRowHeight;
    }
    void didSelectRowAtIndexPath(kit::TableView* tableView,
                                 const kit::IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showAvatarSheet();
    // The upload and the save, as the steps of the avatar's sequence, which only the request
    // layer makes.
    void upLoadImage(const RequestSequence& avatar, const QImage& image, const QString& token);
    void saveAvatar(const RequestSequence& avatar, const QString& key);
    void avatarFailed();
    void push(kit::ViewController* screen);

    kit::TableView* m_tableView = nullptr;
    QList<std::shared_ptr<MyWalletViewModel>> m_datasouceArray;
    InFlightGuard* m_avatarGuard = nullptr;
};
