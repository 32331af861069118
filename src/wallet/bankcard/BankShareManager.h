#pragma once

#include "wallet/bankcard/BankModel.h"

#include <QList>
#include <QRegularExpression>

#include <optional>

// The bank and card type of a card number, by the patterns of the bundled list "bank". No
// screen asks it yet.
class BankShareManager {
public:
    static BankShareManager* shareManager();

    // The first entry whose pattern matches the whole number, with its type's name; none when
    // nothing matches (or the list is missing).
    std::optional<BankModel> getBankInfo(const QString& number) const;
    // "信用卡" CC, "预付费卡" PC, "准贷记卡" SCC, "储蓄卡" DC, else the empty text.
    static QString getBankTypeName(const QString& type);
    // Reads the bundled list again.
    void realocalPlist();

private:
    BankShareManager();

    struct Entry {
        BankModel model;
        QRegularExpression pattern;
    };
    QList<Entry> m_entries;
};
