// The bundled bank list ("bank": each card-number pattern with its bank and card type), read as
// the bank lookup reads it, then numbers looked up in it: the second part of an input and a few
// card numbers.
#include "support/BundledList.h"
#include "support/Harness.h"
#include "wallet/bankcard/BankShareManager.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    BankShareManager* banks = BankShareManager::shareManager();
    fuzz::withBundledList(QStringLiteral("bank"), parts.value(0), [banks] { banks->realocalPlist(); });

    const QStringList numbers = {QString::fromUtf8(parts.value(1)).left(32),
                                 QStringLiteral("6216601234567890123"),
                                 QStringLiteral("6222021234567890"), QString()};
    for (const QString& number : numbers) {
        const std::optional<BankModel> found = banks->getBankInfo(number);
        if (!found)
            continue;
        // Only a pattern that matches the whole number finds a bank, named with its type.
        QRegularExpression pattern(QRegularExpression::anchoredPattern(found->regex));
        pattern.optimize();
        FUZZ_CHECK(!found->regex.isEmpty() && pattern.isValid());
        FUZZ_CHECK(pattern.match(number).hasMatch());
        FUZZ_CHECK(found->bankTypeName == BankShareManager::getBankTypeName(found->bankType));
    }
    return 0;
}
