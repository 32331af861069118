#include "discovery/home/HomeDetailTableViewCell.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"
#include "ui/ImageHelpers.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCardInset = 10;
constexpr int kCornerRadius = 8;
constexpr qreal kSortPointSize = 12;
constexpr qreal kSortMinimumPointSize = 7;
// Far more than the industries a list shows at once.
constexpr qsizetype kFittedSizesKept = 256;

// Rounds a view's corners by clipping it and its children to a rounded rectangle.
void roundCorners(QWidget* view, qreal radius) {
    if (!view || view->width() <= 0 || view->height() <= 0)
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(view->rect()), radius, radius);
    view->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace

HomeDetailTableViewCell::HomeDetailTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    itemView = kit::named<QWidget>(QStringLiteral("itemView"), contentView());
    bussessImage = kit::named<kit::Label>(QStringLiteral("bussessImage"), itemView);
    name_label = kit::named<ElidedLabel>(QStringLiteral("name_label"), itemView);
    detail_label = kit::named<ElidedLabel>(QStringLiteral("detail_label"), itemView);
    sort_label = kit::named<kit::Label>(QStringLiteral("sort_label"), itemView);
    kimter_label = kit::named<kit::Label>(QStringLiteral("kimter_label"), itemView);
    kimter_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kmiterImage = kit::named<kit::Label>(QStringLiteral("kmiterImage"), itemView);
    // The white pin of the bundle would vanish on the white card: it takes the distance's colour.
    kmiterImage->setPixmap(ui::tintedImage(ui::imageNamed(QStringLiteral("icon_locate_white")),
                                           ui::secondaryTextColor()));
    kmiterImage->setScaledContents(true);
}

HomeDetailTableViewCell::~HomeDetailTableViewCell() = default;

QString HomeDetailTableViewCell::highQualityBadgeText() {
    return QStringLiteral("优质商家");
}

void HomeDetailTableViewCell::applyFixedLook(BaseTableViewCell* cell, QWidget* itemView,
                                             QLabel* bussessImage, QLabel* name_label,
                                             QLabel* detail_label, QLabel* sort_label) {
    // The texts' colours and the badge's frame are the style sheet's.
    cell->setSelectionStyle(SelectionStyle::None);
    sort_label->setAlignment(Qt::AlignCenter);
    cell->setBackgroundColor(ui::screenBackgroundColor());
    itemView->setAttribute(Qt::WA_StyledBackground);
    bussessImage->setAlignment(Qt::AlignCenter);
    Q_UNUSED(name_label);
    Q_UNUSED(detail_label);
}

void HomeDetailTableViewCell::showPicture(QLabel* bussessImage, const QString& pic) {
    ui::showRemoteImage(bussessImage, pic, ui::imageNamed(QStringLiteral("loading_error")),
                        ui::RemoteImageOptions(kit::RemoteImageLoader::RefreshCached));
}

void HomeDetailTableViewCell::fitFontToWidth(QLabel* label) {
    const QFont shown = label->font();
    QFont font = shown;
    font.setPointSizeF(kSortPointSize);
    const qreal room = label->width() - 4;
    const QString text = label->text();
    // Rows show the same few industries at the same width, and every size measured loads a font
    // of its own: each text, width and font is fitted once.
    static QHash<QString, qreal> fitted;
    const QString key = font.key() + QChar(0x1f) + QString::number(room) + QChar(0x1f) + text;
    const auto known = fitted.constFind(key);
    if (known != fitted.constEnd()) {
        font.setPointSizeF(*known);
        label->setFont(font);
        return;
    }
    const auto fits = [&](qreal size) {
        font.setPointSizeF(size);
        return QFontMetricsF(font).horizontalAdvance(text) <= room;
    };
    // The largest half-point size that fits. The search starts where widths in proportion to the
    // size would just fit, measured in the font the label shows now (loaded already to paint it),
    // and moves from there, instead of stepping down from the top.
    const qreal shownSize = QFontInfo(shown).pointSizeF();
    const qreal shownWidth = QFontMetricsF(shown).horizontalAdvance(text);
    qreal estimate = kSortPointSize;
    if (shownSize > 0 && shownWidth > 0)
        estimate = room > 0 ? std::floor(shownSize * room / shownWidth * 2) / 2 : 0;
    qreal size = std::clamp(estimate, kSortMinimumPointSize, kSortPointSize);
    while (size + 0.5 <= kSortPointSize && fits(size + 0.5))
        size += 0.5;
    while (size > kSortMinimumPointSize && !fits(size))
        size -= 0.5;
    if (fitted.size() >= kFittedSizesKept)
        fitted.clear();
    fitted.insert(key, size);
    font.setPointSizeF(size);
    label->setFont(font);
}

void HomeDetailTableViewCell::layoutCard(QWidget* cell, QWidget* itemView, QLabel* bussessImage,
                                         QLabel* name_label, QLabel* detail_label,
                                         QLabel* sort_label) {
    const int w = std::max(0, cell->width() - 2 * kCardInset);
    const int h = std::max(0, cell->height() - kCardInset);
    itemView->setGeometry(kCardInset, kCardInset / 2, w, h);
    bussessImage->setGeometry(kCardInset, kCardInset, 90, std::max(0, h - 2 * kCardInset));
    const int textLeft = 110;
    const int textWidth = std::max(0, w - textLeft - kCardInset);
    name_label->setGeometry(textLeft, 10, textWidth, 20);
    detail_label->setGeometry(textLeft, 33, textWidth, 18);
    sort_label->setGeometry(textLeft, 57, 60, 18);
    roundCorners(itemView, kCornerRadius);
    roundCorners(bussessImage, kCornerRadius);
    fitFontToWidth(sort_label);
}

void HomeDetailTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    applyFixedLook(this, itemView, bussessImage, name_label, detail_label, sort_label);
    sort_label->hide();
    kmiterImage->hide();
}

void HomeDetailTableViewCell::setDataModel(std::shared_ptr<HomeBannerModel> dataModel) {
    m_dataModel = std::move(dataModel);
    const HomeBannerModel empty;
    const HomeBannerModel& model = m_dataModel ? *m_dataModel : empty;
    showPicture(bussessImage, model.pic);
    name_label->setText(model.name);
    detail_label->setText(model.desc);
    kimter_label->setText(model.distance);
    kmiterImage->setHidden(model.distance.isEmpty());
    if (model.isHighQuality() && !model.isSearchResult) {
        sort_label->setText(highQualityBadgeText());
        sort_label->show();
        kimter_label->hide();
        kmiterImage->hide();
    } else {
        kimter_label->show();
        sort_label->setText(model.trade);
        sort_label->setHidden(model.trade.isEmpty());
    }
    fitFontToWidth(sort_label);
    layoutDistance();
}

void HomeDetailTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    layoutCard(this, itemView, bussessImage, name_label, detail_label, sort_label);
    layoutDistance();
}

// The icon sits just left of the distance text, so it moves with every merchant shown.
void HomeDetailTableViewCell::layoutDistance() {
    const int w = itemView->width();
    kimter_label->setGeometry(w - 90, 57, 80, 18);
    const int textWidth =
        int(QFontMetricsF(kimter_label->font()).horizontalAdvance(kimter_label->text()));
    kmiterImage->setGeometry(w - kCardInset - textWidth - 16, 59, 14, 14);
}
