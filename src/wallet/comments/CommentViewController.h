#pragma once

#include "ui/BaseViewController.h"
#include "wallet/comments/WaitCommentModel.h"

#include <memory>

class InFlightGuard;
class QLabel;
class RoundedBox;
class RoundedImageLabel;
class WalletButton;
namespace kit {
class TextView;
}

// Writing a comment on one consumption: the merchant on top, the text (up to 122 characters)
// below, and a button that sends it and goes back to the list.
class CommentViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit CommentViewController(QWidget* parent = nullptr);
    ~CommentViewController() override;

    static constexpr int kTextLimit = 122;

    std::shared_ptr<WaitCommentModel> datamodel() const { return m_datamodel; }
    void setDatamodel(std::shared_ptr<WaitCommentModel> model) { m_datamodel = std::move(model); }

    void viewDidLoad() override;
    // The send button.
    void sure_btn();

    RoundedBox* bussessView = nullptr;
    RoundedImageLabel* head_image = nullptr;
    QLabel* name_label = nullptr;
    QLabel* time_label = nullptr;
    kit::TextView* textView = nullptr;
    QWidget* sure_view = nullptr;
    WalletButton* sureButton = nullptr;
    // The hint over the empty text.
    QLabel* alerLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layoutParts();

    // Rounds the text view's corners.
    RoundedBox* m_textBox = nullptr;
    std::shared_ptr<WaitCommentModel> m_datamodel;
    InFlightGuard* m_sendGuard = nullptr;
};
