/*
 * Gives each cell a named content view that always covers the whole cell; reuse only clears the
 * selection.
 */
#include "kit/lists/CollectionViewCell.h"

#include "kit/drawing/View.h"

namespace kit {

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent)
    , m_reuseIdentifier(reuseIdentifier) {
    m_contentView = kit::named<QWidget>(QStringLiteral("contentView"), this);
}

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::prepareForReuse() {
    // Subclasses that hold more state reset it here.
    setSelected(false);
}

void CollectionViewCell::resizeEvent(QResizeEvent*) {
    m_contentView->setGeometry(rect());
}

} // namespace kit
