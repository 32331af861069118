#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Checks of what customers type into the registration, password, bank-card and address forms.
// A null text counts as missing; an empty one as present but too short.
class Verify {
public:
    struct Error {
        QString domain;
        int code = 0;
        // Shown to the user as it stands.
        QString localizedDescription;
    };
    using Callback = std::function<void(bool passed, const std::optional<Error>& error)>;

    static inline const QString kErrorDomain = QStringLiteral("com.vkt.error");

    bool verifyPhoneNumber(const QString& text) const;
    void verifyPhoneNumber(const QString& text, const Callback& callBack) const;

    bool verifyIDNumber(const QString& text) const;
    void verifyIDNumber(const QString& text, const Callback& callBack) const;

    // Kept for completeness of the checks; no form relies on them.
    void verifyLoginInformation(const QVariantMap& information, const Callback& callBack) const;
    void verifyRegisterInformation(const QVariantMap& information, const Callback& callBack) const;
    bool verifyBlank(const QString& text) const;
    bool isBlank(const QString& text) const;

private:
    enum class IdResult { Ok, Length, Format };
    static IdResult checkIdNumber(const QString& text);
    static Error makeError(int code, const QString& message);
};
