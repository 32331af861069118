/*
 * Supplies the rows of a one-wheel picker that is its own data source and delegate. Each row is a
 * dictionary with "bankName" and "bankId", built either from a fixed bank list or from the region
 * reader's province names. The rows are filled once, on first read, so the mode has to be chosen
 * before that. Titles and row views both take their text from nameAt. A selection hands the row's
 * name and id to the bank delegate, when one is set.
 */
#include "wallet/bankcard/BankPickView.h"

#include "kit/text/ShrinkToFitLabel.h"
#include "wallet/bankcard/BankPickViewDelegate.h"
#include "wallet/region/PSCityPickerView.h"

namespace {

QVariantMap entry(const QString& id, const QString& name) {
    return {{QStringLiteral("bankId"), id}, {QStringLiteral("bankName"), name}};
}

} // namespace

BankPickView::BankPickView(QWidget* parent)
    : kit::PickerView(parent) {
    setObjectName(QStringLiteral("BankPickView"));
    setDataSource(this);
    setDelegate(this);
}

BankPickView::~BankPickView() = default;

void BankPickView::setIsAddressPicker(bool isAddressPicker) {
    m_isAddressPicker = isAddressPicker;
}

void BankPickView::initWithIsAddrss(bool isAddress) {
    if (!isAddress)
        return;
    m_isAddressPicker = true;
    // Filling here and setting m_filled means a later dataSouceArray call returns these rows and
    // never rebuilds them.
    m_dataSouceArray = provinces();
    m_filled = true;
    reloadAllComponents();
}

const QList<QVariantMap>& BankPickView::dataSouceArray() {
    if (!m_filled) {
        // The mode is read only on this first fill; once m_filled is set, the same rows come back
        // whatever the mode is later.
        m_dataSouceArray = m_isAddressPicker ? provinces() : banks();
        m_filled = true;
    }
    return m_dataSouceArray;
}

QList<QVariantMap> BankPickView::banks() {
    const QStringList names = {QStringLiteral("中国银行"),     QStringLiteral("中国农业银行"),
                               QStringLiteral("中国工商银行"), QStringLiteral("中国建设银行"),
                               QStringLiteral("招商银行"),     QStringLiteral("成都银行"),
                               QStringLiteral("中国民生银行"), QStringLiteral("中国邮政储蓄"),
                               QStringLiteral("农村信用社")};
    QList<QVariantMap> out;
    // Ids are 1-based positions in the list: "中国银行" gets "1" and "农村信用社" gets "9".
    for (qsizetype i = 0; i < names.size(); ++i)
        out.append(entry(QString::number(i + 1), names.at(i)));
    return out;
}

// The region picker reads the list in the numeric order of its keys ("10" after "9"), which is
// the order the provinces are meant to be shown in.
QList<QVariantMap> BankPickView::provinces() {
    PSCityPickerView reader;
    QList<QVariantMap> out;
    for (const QString& name : reader.provinceArr())
        out.append(entry(QStringLiteral("0"), name));
    return out;
}

int BankPickView::numberOfRowsInComponent(kit::PickerView*, int component) {
    // Only component 0 has rows; any other index reports none.
    return component == 0 ? int(dataSouceArray().size()) : 0;
}

QString BankPickView::nameAt(int row) {
    const QList<QVariantMap>& rows = dataSouceArray();
    // An out-of-range row gives the empty text, so titles and labels show nothing for it.
    if (row < 0 || row >= rows.size())
        return {};
    return rows.at(row).value(QStringLiteral("bankName")).toString();
}

QString BankPickView::titleForRow(kit::PickerView*, int row, int) {
    return nameAt(row);
}

QWidget* BankPickView::viewForRow(kit::PickerView*, int row, int, QWidget* reusingView) {
    // A reused view is kept only when it is a ShrinkToFitLabel; anything else, including null,
    // gets a new centred label.
    auto* label = qobject_cast<kit::ShrinkToFitLabel*>(reusingView);
    if (!label) {
        label = new kit::ShrinkToFitLabel;
        label->setAlignment(Qt::AlignCenter);
    }
    label->setText(nameAt(row));
    return label;
}

void BankPickView::didSelectRow(kit::PickerView*, int row, int) {
    const QList<QVariantMap>& rows = dataSouceArray();
    // An out-of-range row, or no bank delegate, makes the selection do nothing.
    if (row < 0 || row >= rows.size() || !m_bankdelegate)
        return;
    m_bankdelegate->bankPickerView(this, rows.at(row).value(QStringLiteral("bankName")).toString(),
                                   rows.at(row).value(QStringLiteral("bankId")).toString());
}
