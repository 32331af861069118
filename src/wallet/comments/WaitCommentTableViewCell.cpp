#include "wallet/comments/WaitCommentTableViewCell.h"

#include "ui/CornerClip.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kInset = 10;
constexpr int kCommentWidth = 76;

} // namespace

WaitCommentTableViewCell::WaitCommentTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    item_view = new QWidget(contentView());
    item_view->setObjectName(QStringLiteral("item_view"));
    head_image = new QLabel(item_view);
    head_image->setObjectName(QStringLiteral("head_image"));
    name_label = new QLabel(item_view);
    name_label->setObjectName(QStringLiteral("name_label"));
    time_label = new QLabel(item_view);
    time_label->setObjectName(QStringLiteral("time_label"));
    comment_view = new QWidget(item_view);
    comment_view->setObjectName(QStringLiteral("comment_view"));
    comment_btn = new QPushButton(QStringLiteral("评论"), comment_view);
    comment_btn->setObjectName(QStringLiteral("comment_btn"));
    connect(comment_btn, &QPushButton::clicked, this, &WaitCommentTableViewCell::comment_btnAction);
}

WaitCommentTableViewCell::~WaitCommentTableViewCell() = default;

void WaitCommentTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::None);
    item_view->setAttribute(Qt::WA_StyledBackground);
    ui::clipCorners(item_view, 8);
    ui::clipCorners(comment_view, 0);
    head_image->setScaledContents(true);
    ui::clipCorners(head_image, -1);
    QFont nameFont = name_label->font();
    nameFont.setPointSizeF(15);
    name_label->setFont(nameFont);
    QFont timeFont = time_label->font();
    timeFont.setPointSizeF(12);
    time_label->setFont(timeFont);
    comment_btn->setFlat(true);
    comment_btn->setCursor(Qt::PointingHandCursor);
    ui::clipCorners(comment_btn, -1);
    layoutParts();
}

void WaitCommentTableViewCell::prepareForReuse() {
    BaseTableViewCell::prepareForReuse();
    setDataModel(nullptr);
}

void WaitCommentTableViewCell::setDataModel(std::shared_ptr<WaitCommentModel> dataModel) {
    m_dataModel = std::move(dataModel);
    if (!m_dataModel) {
        ui::cancelCurrentImageLoad(head_image);
        head_image->clear();
        name_label->clear();
        time_label->clear();
        return;
    }
    ui::showRemoteImage(head_image, m_dataModel->pic,
                        ui::imageNamed(QStringLiteral("loading_error")),
                        kit::RemoteImageLoader::RefreshCached);
    name_label->setText(m_dataModel->mchName);
    time_label->setText(m_dataModel->consumeTime);
}

void WaitCommentTableViewCell::comment_btnAction() {
    if (m_dataModel && m_commentAction)
        m_commentAction(m_dataModel);
}

void WaitCommentTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    layoutParts();
}

void WaitCommentTableViewCell::layoutParts() {
    const int cardWidth = std::max(0, width() - 2 * kInset);
    const int cardHeight = std::max(0, height() - kInset);
    item_view->setGeometry(kInset, kInset, cardWidth, cardHeight);
    const int head = std::min(44, std::max(0, cardHeight - 16));
    head_image->setGeometry(12, (cardHeight - head) / 2, head, head);
    const int textLeft = 12 + head + 10;
    const int textWidth = std::max(0, cardWidth - textLeft - kCommentWidth);
    name_label->setGeometry(textLeft, cardHeight / 2 - 24, textWidth, 22);
    time_label->setGeometry(textLeft, cardHeight / 2 + 2, textWidth, 20);
    comment_view->setGeometry(cardWidth - kCommentWidth, 0, kCommentWidth, cardHeight);
    comment_btn->setGeometry(8, (cardHeight - 28) / 2, kCommentWidth - 20, 28);
}
