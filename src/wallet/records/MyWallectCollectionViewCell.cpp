/*
 * Shows one wallet record card: a one-line name, a large centred status and a wrapping detail.
 * Each of the four setters stores its record, stops on null, and otherwise builds the three texts
 * and passes them to show. show also sets the status's tone as a style property, and the style
 * sheet colours it by that property. Every amount is reformatted through kit::Money. resizeEvent
 * places the parts in proportion to the card, and newCardGrid builds the gapless grid that hosts
 * the cards.
 */
#include "wallet/records/MyWallectCollectionViewCell.h"

#include "kit/core/Money.h"
#include "kit/drawing/View.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/text/Label.h"
#include "session/QVBUserInfo.h"
#include "ui/AmountLabel.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"
#include "ui/StyleSheet.h"
#include "ui/WrappingLabel.h"

#include <QLabel>
#include <QPainter>

namespace {

// Every amount on the card comes through here, so it shows in Money's format rather than as the
// server's raw text.
QString amount(const QString& text) {
    return kit::Money::fromText(text).toString();
}

} // namespace

MyWallectCollectionViewCell::MyWallectCollectionViewCell(const QString& reuseIdentifier,
                                                         QWidget* parent)
    : BaseCollectionViewCell(reuseIdentifier, parent) {
    name_label = kit::named<ElidedLabel>(QStringLiteral("name_label"), contentView());
    stauts_label = kit::named<AmountLabel>(QStringLiteral("stauts_label"), contentView());
    stauts_label->setAlignment(Qt::AlignCenter);
    auto* detail = new WrappingLabel(contentView());
    // The detail holds amounts: it shrinks rather than leave digits out.
    detail->setMinimumScaleFactor(0);
    detail_label = detail;
    detail_label->setObjectName(QStringLiteral("detail_label"));
    detail_label->setWordWrap(true);
    detail_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

MyWallectCollectionViewCell::~MyWallectCollectionViewCell() = default;

void MyWallectCollectionViewCell::setXiaofeiDataModel(std::shared_ptr<XiaofeiModel> model) {
    m_xiaofeiDataModel = std::move(model);
    // A null record leaves the texts as they were. The other three stored records are never
    // cleared by any setter.
    if (!m_xiaofeiDataModel)
        return;
    const XiaofeiModel& record = *m_xiaofeiDataModel;
    // Consumption: the status is the order total with a minus sign. The detail gives the time,
    // then the total split into the part taken from the account and the cash part.
    show(record.mchName, u'-' + amount(record.totalAmount), Tone::Accent,
         QStringLiteral("%1\n订单金额%2元(账户扣除%3元+%4元现金)")
             .arg(record.tranTime, amount(record.totalAmount), amount(record.balanceAmount),
                  amount(record.cashAmount)));
}

void MyWallectCollectionViewCell::setRuzAzirDataModel(std::shared_ptr<RuzAzirModel> model) {
    m_ruzAzirDataModel = std::move(model);
    if (!m_ruzAzirDataModel)
        return;
    const RuzAzirModel& record = *m_ruzAzirDataModel;
    show(QStringLiteral("平台返现"), u'+' + amount(record.amount), Tone::Accent,
         QStringLiteral("%1\n返现%2元").arg(record.tranTime, amount(record.amount)));
}

void MyWallectCollectionViewCell::setTixianDataModel(std::shared_ptr<TixianModel> model) {
    m_tixianDataModel = std::move(model);
    if (!m_tixianDataModel)
        return;
    const TixianModel& record = *m_tixianDataModel;
    // A withdrawal's status is a word for its state, or the amount once the state reaches 3; see
    // withdrawalStatus.
    const WithdrawalStatus status = withdrawalStatus(record);
    show(QStringLiteral("账户提现"), status.text, status.tone,
         QStringLiteral("%1\n提现%2元").arg(record.successTime, amount(record.withdrawAmout)));
}

void MyWallectCollectionViewCell::setInviteDataModel(std::shared_ptr<InnitationModel> model) {
    m_inviteDataModel = std::move(model);
    if (!m_inviteDataModel)
        return;
    const InnitationModel& record = *m_inviteDataModel;
    // The status is the user's profit, tranAmount. The detail gives the merchant's turnover,
    // totalAmount, and then that same profit.
    show(record.mchName, u'+' + amount(record.tranAmount), Tone::Accent,
         QStringLiteral("%1商家营业额\n%2元 收益%3元")
             .arg(record.tranTime, amount(record.totalAmount), amount(record.tranAmount)));
}

MyWallectCollectionViewCell::WithdrawalStatus
MyWallectCollectionViewCell::withdrawalStatus(const TixianModel& model) {
    // The state is read by its leading integer. States 0–2 are steps of review and payout, 3 shows
    // the paid amount, and 4 is a failure in the failed tone.
    switch (QVBUserInfo::leadingInteger(model.state)) {
    case 0:
        return {QStringLiteral("待审核"), Tone::Accent};
    case 1:
        return {QStringLiteral("审核通过"), Tone::Accent};
    case 2:
        return {QStringLiteral("提现中"), Tone::Accent};
    case 3:
        return {u'+' + amount(model.withdrawAmout), Tone::Accent};
    case 4:
        return {QStringLiteral("提现失败"), Tone::Failed};
    default:
        return {QStringLiteral("状态未知"), Tone::Unknown};
    }
}

void MyWallectCollectionViewCell::show(const QString& name, const QString& status, Tone tone,
                                       const QString& detail) {
    name_label->setText(name);
    stauts_label->setText(status);
    // Indexed by the Tone's value, so these names follow the enum's order. A new Tone needs a name
    // here, or the index runs past the array.
    const char* names[] = {"accent", "failed", "unknown"};
    ui::setStyleProperty(stauts_label, "tone", QString::fromLatin1(names[int(tone)]));
    detail_label->setText(detail);
}

// The card leaves a one-point seam at its bottom, the grid's line between rows of cards.
void MyWallectCollectionViewCell::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect().adjusted(0, 0, 0, -1), Qt::white);
}

// Name on top, the status large in the middle, the detail in the lower part of the card.
void MyWallectCollectionViewCell::resizeEvent(QResizeEvent* event) {
    BaseCollectionViewCell::resizeEvent(event);
    const int w = width();
    const int h = height();
    constexpr int margin = 12;
    // For a card 175 by 200 the name is at y 12, 22 tall; the status is at y 44, 52 tall; the
    // detail is at y 110, 78 tall (90 less the margin). Fractions are cut to whole pixels.
    name_label->setGeometry(margin, margin, std::max(0, w - 2 * margin), 22);
    stauts_label->setGeometry(margin, h * 0.22, std::max(0, w - 2 * margin), h * 0.26);
    detail_label->setGeometry(margin, h * 0.55, std::max(0, w - 2 * margin),
                              std::max(0, int(h * 0.45) - margin));
}

kit::CollectionView*
MyWallectCollectionViewCell::newCardGrid(QWidget* screen, kit::CollectionViewDataSource* dataSource,
                                         kit::CollectionViewDelegate* delegate) {
    auto layout = std::make_unique<kit::CollectionViewFlowLayout>();
    // No spacing between cards. The seams come only from each card's unpainted bottom row and from
    // the width the screen leaves uncovered.
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    auto* grid = kit::named<kit::CollectionView>(QStringLiteral("collectionView"),
                                                 std::move(layout), screen);
    grid->setBackgroundColor(ui::screenBackgroundColor());
    grid->setDataSource(dataSource);
    grid->setDelegate(delegate);
    // Registers the card factory under the card's identifier. Screens that use this grid can then
    // cast what dequeueReusableCellWithReuseIdentifier returns to this card.
    grid->registerCellFactory(indentify(), newCell());
    return grid;
}
