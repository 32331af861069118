/*
 * Shows one comment as a name and a time on a top row, with the text wrapped below. setDataModel
 * fills the labels, and layoutLabels places them whenever the data, the line limit or the size
 * changes. The time is measured in the style sheet's font, so it gets exactly the width it needs
 * and the name takes what is left. prepareForReuse empties everything, so a recycled row never
 * shows the previous comment.
 */
#include "discovery/merchant/BussesscommentDetailTableViewCell.h"
#include "kit/drawing/View.h"
#include "ui/ElidedLabel.h"
#include "ui/WrappingLabel.h"

#include "kit/text/Label.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

BussesscommentDetailTableViewCell::BussesscommentDetailTableViewCell(const QString& reuseIdentifier,
                                                                     QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    QWidget* content = contentView();
    user_name = kit::named<ElidedLabel>(QStringLiteral("user_name"), content);
    time_label = kit::named<kit::Label>(QStringLiteral("time_label"), content);
    time_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detail_label = kit::named<WrappingLabel>(QStringLiteral("detail_label"), content);
    detail_label->setWordWrap(true);
    detail_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

BussesscommentDetailTableViewCell::~BussesscommentDetailTableViewCell() = default;

void BussesscommentDetailTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::None);
}

void BussesscommentDetailTableViewCell::prepareForReuse() {
    BaseTableViewCell::prepareForReuse();
    m_dataModel.reset();
    user_name->clear();
    time_label->clear();
    detail_label->clear();
}

void BussesscommentDetailTableViewCell::setDataModel(std::shared_ptr<BussessComment> dataModel) {
    m_dataModel = std::move(dataModel);
    // A null comment clears all three labels and skips layout.
    if (!m_dataModel) {
        user_name->clear();
        time_label->clear();
        detail_label->clear();
        return;
    }
    // A comment without a nickname shows a fixed fallback name.
    user_name->setText(m_dataModel->userNickName.isEmpty() ? QStringLiteral("科维兰用户")
                                                           : m_dataModel->userNickName);
    detail_label->setText(m_dataModel->content);
    time_label->setText(m_dataModel->createTime);
    // The time label's width depends on the new time text, so layout runs again here.
    layoutLabels();
}

void BussesscommentDetailTableViewCell::setNumberOfLines(int lines) {
    m_numberOfLines = lines;
    layoutLabels();
}

void BussesscommentDetailTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    layoutLabels();
}

void BussesscommentDetailTableViewCell::layoutLabels() {
    // The fonts measured here are the style sheet's.
    time_label->ensurePolished();
    detail_label->ensurePolished();
    const int w = width();
    // The time takes the width its text needs and the name the rest; only a time wider than the
    // whole row is shortened, and then visibly.
    const QString time = m_dataModel ? m_dataModel->createTime : QString();
    const QFontMetrics metrics(time_label->font());
    const int room = std::max(0, w - 2 * kSideMargin);
    // The 2 px pad keeps a time that just fits from being elided. Example: on a 375-wide row the
    // room is 335; a time measuring 120 px gets 122 px at x 233, and the name gets 205 px at x 20.
    const int timeWidth = std::min(room, metrics.horizontalAdvance(time) + 2);
    // A row not laid out yet keeps the whole text; its first real width decides.
    time_label->setText(room > 0 && metrics.horizontalAdvance(time) + 2 > room
                            ? metrics.elidedText(time, Qt::ElideRight, room)
                            : time);
    time_label->setGeometry(w - kSideMargin - timeWidth, 6, timeWidth, 22);
    user_name->setGeometry(kSideMargin, 6, std::max(0, room - timeWidth - kNameGap), 22);
    // Applying the line limit at each layout keeps it matched to the current text and width; a
    // limit of 0 lets the text use every line it needs.
    detail_label->setMaximumLineCount(m_numberOfLines);
    detail_label->setGeometry(kSideMargin, kTextTop, std::max(0, w - 2 * kSideMargin),
                              std::max(0, height() - kTextTop));
}
