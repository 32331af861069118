#include "account/profile/LogOutTableViewCell.h"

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
    itemView = new RoundedBox(contentView());
    itemView->setObjectName(QStringLiteral("itemView"));
    itemView->setFillColor(Qt::white);
    iconView = new kit::Label(itemView);
    iconView->setObjectName(QStringLiteral("logoutIcon"));
    iconView->setScaledContents(true);
    iconView->setPixmap(ui::imageNamed(QStringLiteral("icon_exit")));
    titleLabel = new kit::Label(QStringLiteral("退出登录"), itemView);
    titleLabel->setObjectName(QStringLiteral("logoutTitle"));
}

LogOutTableViewCell::~LogOutTableViewCell() = default;

void LogOutTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    itemView->setCornerRadius(8);
    setBackgroundColor(Qt::transparent);
    contentView()->setAutoFillBackground(false);
}

void LogOutTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    itemView->setGeometry(contentView()->rect());
    const int textWidth = titleLabel->sizeHint().width();
    const int left = (itemView->width() - kIconSide - kGap - textWidth) / 2;
    iconView->setGeometry(left, (itemView->height() - kIconSide) / 2, kIconSide, kIconSide);
    titleLabel->setGeometry(left + kIconSide + kGap, 0, textWidth, itemView->height());
}
