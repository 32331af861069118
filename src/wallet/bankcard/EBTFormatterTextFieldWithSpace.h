#pragma once

#include "kit/text/CardNumberField.h"

#include <functional>

// A card-number field with a length bound of its own and a handler told each accepted text. No
// screen uses it yet; the binding form has its own field.
class EBTFormatterTextFieldWithSpace : public kit::CardNumberField {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& text)>;

    explicit EBTFormatterTextFieldWithSpace(QWidget* parent = nullptr);
    ~EBTFormatterTextFieldWithSpace() override;

    // The bound counts the grouped text's characters (blanks included): a change that would
    // reach it is dropped and the field gives up the keyboard.
    void formatterTextFieldWithSpace(int formatterTextFieldLength, Handler completeHandler);
    int formatterTextFieldLength() const { return m_length; }

protected:
    bool decide(const kit::TextChange& change, QString& text, int& caret) override;

private:
    int m_length = 24;
    Handler m_completeHandler;
};
