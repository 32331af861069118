#include "kit/lists/CollectionViewCell.h"

namespace kit {

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent)
    , m_reuseIdentifier(reuseIdentifier) {
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::prepareForReuse() {
    setSelected(false);
}

void CollectionViewCell::resizeEvent(QResizeEvent*) {
    m_contentView->setGeometry(rect());
}

} // namespace kit
