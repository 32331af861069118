#pragma once

#include "ui/BaseNavigationBar.h"
#include "ui/BaseViewController.h"

class FieldBox;
class InFlightGuard;
namespace kit {
class TextField;
}

// Changing the nickname: a field with the present one and "保存" in the bar. The nickname is
// cut to eight and trimmed of blanks before it is sent; on success the Mine tab hears of it.
class ReviseNickNameViewController : public BaseViewController, public BasenavigationDelegate {
    Q_OBJECT
public:
    explicit ReviseNickNameViewController(QWidget* parent = nullptr);
    ~ReviseNickNameViewController() override;

    void viewDidLoad() override;
    void detailBtnClick() override;
    void textFieldDidEndEditing();
    static void setViewLayer(FieldBox* view);

    FieldBox* nickNameView = nullptr;
    kit::TextField* nickName_tf = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutViews();

    InFlightGuard* m_saveGuard = nullptr;
};
