#pragma once

#include <QString>

class BankPickView;

// Hears a choice of a bank or province picker. A delegate that has no use for it keeps the
// default, which does nothing.
class BankPickViewDelegate {
public:
    virtual ~BankPickViewDelegate() = default;
    virtual void bankPickerView(BankPickView* picker, const QString& bankName,
                                const QString& bankId) {
        (void)picker;
        (void)bankName;
        (void)bankId;
    }
};
