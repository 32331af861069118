#pragma once

#include "kit/text/TextField.h"

namespace kit {

// A bank-card number field: digits only (typed or pasted; blanks in a paste are dropped, any
// other character refuses the change), shown in groups of four ("6222 0212 3456 7890 123").
// A change that would make the grouped text reach the bound (24 characters, so 19 digits) is
// dropped and the field gives up the keyboard. The caret stays behind the digit it followed, and
// deleting the blank between two groups deletes the digit before it.
class CardNumberField : public TextField {
    Q_OBJECT
public:
    explicit CardNumberField(QWidget* parent = nullptr, int bound = 24);

    // The digits without the blanks, as a server wants them.
    QString digits() const;
    static QString grouped(const QString& digits);

protected:
    bool decide(const TextChange& change, QString& text, int& caret) override;

private:
    int m_bound;
};

} // namespace kit
