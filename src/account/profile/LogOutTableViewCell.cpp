/*
 * The logout row: a white rounded box fills the content view, and its icon and title are centred
 * together as one group.
 */
#include "account/profile/LogOutTableViewCell.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/Images.h"
#include "ui/RoundedBox.h"

#include <QLabel>

namespace {

constexpr int kIconSide = 22;
constexpr int kGap = 8;

} // namespace

LogOutTableViewCell::LogOutTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    setObjectName(QStringLiteral("LogOutTableViewCell"));
    itemView = kit::named<RoundedBox>(QStringLiteral("itemView"), contentView());
    itemView->setFillColor(Qt::white);
    iconView = kit::named<kit::Label>(QStringLiteral("logoutIcon"), itemView);
    iconView->setScaledContents(true);
    iconView->setPixmap(ui::imageNamed(QStringLiteral("icon_exit")));
    titleLabel =
        kit::named<kit::Label>(QStringLiteral("logoutTitle"), QStringLiteral("退出登录"), itemView);
}

LogOutTableViewCell::~LogOutTableViewCell() = default;

void LogOutTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    itemView->setCornerRadius(8);
    // The cell itself is transparent, so only the rounded box shows.
    setBackgroundColor(Qt::transparent);
    contentView()->setAutoFillBackground(false);
}

void LogOutTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    itemView->setGeometry(contentView()->rect());
    const int textWidth = titleLabel->sizeHint().width();
    // The icon, the 8-pixel gap and the text are centred as one group; a 355-wide box and a
    // 64-wide text give left (355 - 22 - 8 - 64) / 2 = 130.
    const int left = (itemView->width() - kIconSide - kGap - textWidth) / 2;
    // In a 66-high row the icon sits at y (66 - 22) / 2 = 22.
    iconView->setGeometry(left, (itemView->height() - kIconSide) / 2, kIconSide, kIconSide);
    // The text starts at 130 + 22 + 8 = 160 and fills the row's height.
    titleLabel->setGeometry(left + kIconSide + kGap, 0, textWidth, itemView->height());
}
