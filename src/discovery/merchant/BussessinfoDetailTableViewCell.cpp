/*
 * Shows the merchant's description under a fixed heading, with a button along the bottom that
 * opens the merchant's further photos. setDataModel fills the text, showing emptyDescriptionText
 * in place of an empty description. The button hands the photo list to the shared ImageViewer,
 * presented over the screen that owns this cell, or shows a tint when there are no photos.
 */
#include "discovery/merchant/BussessinfoDetailTableViewCell.h"

#include "discovery/merchant/ImageViewer.h"
#include "kit/drawing/View.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/ViewController.h"
#include "kit/text/Label.h"
#include "ui/WrappingLabel.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kInset = 10;
constexpr int kTextLeft = 15;
constexpr int kHeadingHeight = 40;
constexpr int kButtonHeight = 40;
} // namespace

BussessinfoDetailTableViewCell::BussessinfoDetailTableViewCell(const QString& reuseIdentifier,
                                                               QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    show_view = kit::named<QWidget>(QStringLiteral("show_view"), contentView());
    show_view->setAttribute(Qt::WA_StyledBackground);
    titleLabel =
        kit::named<kit::Label>(QStringLiteral("titleLabel"), QStringLiteral("商家介绍"), show_view);
    introduce_label = kit::named<WrappingLabel>(QStringLiteral("introduce_label"), show_view);
    introduce_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    moreImageButton = kit::named<QPushButton>(QStringLiteral("checkMoreImage_btn"),
                                              QStringLiteral("查看更多图片"), show_view);
    moreImageButton->setFlat(true);
    connect(moreImageButton, &QPushButton::clicked, this, [this] { checkMoreImage_btn(); });
}

BussessinfoDetailTableViewCell::~BussessinfoDetailTableViewCell() = default;

QString BussessinfoDetailTableViewCell::emptyDescriptionText() {
    return QStringLiteral("这家商家很神秘，什么也没有留下，要不要去探索一下？");
}

void BussessinfoDetailTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::None);
}

void BussessinfoDetailTableViewCell::setDataModel(std::shared_ptr<BussessDetailModel> dataModel) {
    m_dataModel = std::move(dataModel);
    // Wrapping is turned on before each text is set, so a long description never shows as one
    // clipped line.
    introduce_label->setWordWrap(true);
    // A null model clears the text; an empty description shows the same placeholder that the row's
    // height is measured with.
    if (!m_dataModel)
        introduce_label->clear();
    else
        introduce_label->setText(m_dataModel->desc.isEmpty() ? emptyDescriptionText()
                                                             : m_dataModel->desc);
}

void BussessinfoDetailTableViewCell::checkMoreImage_btn() {
    if (m_dataModel && !m_dataModel->morePic.isEmpty()) {
        ImageViewer* viewer = ImageViewer::sharedImageViewer();
        // The viewer is a single shared object, so its screen is set to this cell's owner on every
        // showing, before the browser opens.
        viewer->controller = kit::ViewController::owning(this);
        // The browser always opens on the first photo.
        viewer->showImageViewer(m_dataModel->morePic, 0, this);
        return;
    }
    JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("暂时没有更多图片"), 1.5);
}

void BussessinfoDetailTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    // Example for a 375×200 cell: the panel is 355×190. The heading is 325×40 at (15,0), the text
    // is 325×110 at (15,40), and the button spans the full 355 px at y 150.
    const int w = std::max(0, width() - 2 * kInset);
    const int h = std::max(0, height() - kInset);
    show_view->setGeometry(kInset, kInset / 2, w, h);
    titleLabel->setGeometry(kTextLeft, 0, std::max(0, w - 2 * kTextLeft), kHeadingHeight);
    introduce_label->setGeometry(kTextLeft, kHeadingHeight, std::max(0, w - 2 * kTextLeft),
                                 std::max(0, h - kHeadingHeight - kButtonHeight));
    moreImageButton->setGeometry(0, h - kButtonHeight, w, kButtonHeight);
}
