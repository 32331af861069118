/*
 * Looks up a card number against patterns from the bundled list "bank", compiled once in the
 * shared instance's constructor. Each pattern is anchored, so it has to match the whole number,
 * and getBankInfo tries the entries in list order. It returns a copy of the first match with
 * bankTypeName filled from the type code.
 */
#include "wallet/bankcard/BankShareManager.h"

#include "kit/data/PropertyList.h"

BankShareManager::BankShareManager() {
    realocalPlist();
}

BankShareManager* BankShareManager::shareManager() {
    // A function-local static, built on the first call, whose constructor reads the list.
    static BankShareManager manager;
    return &manager;
}

void BankShareManager::realocalPlist() {
    // Clearing first makes a reread replace the entries rather than add to them.
    m_entries.clear();
    const QVariantList list = kit::PropertyList::named(QStringLiteral("bank")).toList();
    for (const QVariant& item : list) {
        BankModel model(item.toMap());
        // Anchoring means a pattern such as "62\d{14}" matches only a full 16-digit number, not a
        // number that merely contains one.
        QRegularExpression pattern(QRegularExpression::anchoredPattern(model.regex));
        // A pattern that does not compile can match nothing; it is left out.
        if (model.regex.isEmpty() || !pattern.isValid())
            continue;
        pattern.optimize();
        m_entries.append({std::move(model), std::move(pattern)});
    }
}

std::optional<BankModel> BankShareManager::getBankInfo(const QString& number) const {
    for (const Entry& entry : m_entries) {
        if (entry.pattern.match(number).hasMatch()) {
            // The stored model is copied, so the type name is filled only in the returned value.
            BankModel found = entry.model;
            found.bankTypeName = getBankTypeName(found.bankType);
            return found;
        }
    }
    return std::nullopt;
}

QString BankShareManager::getBankTypeName(const QString& type) {
    if (type == QLatin1String("CC"))
        return QStringLiteral("信用卡");
    if (type == QLatin1String("PC"))
        return QStringLiteral("预付费卡");
    if (type == QLatin1String("SCC"))
        return QStringLiteral("准贷记卡");
    if (type == QLatin1String("DC"))
        return QStringLiteral("储蓄卡");
    // An unknown or empty code gives the empty text.
    return {};
}
