/*
 * A card-number field whose base length bound is set out of reach and replaced by m_length. That
 * bound is checked after the base accepts a change. Each user edit also goes to the handler set by
 * formatterTextFieldWithSpace.
 */
#include "wallet/bankcard/EBTFormatterTextFieldWithSpace.h"

#include "kit/core/Clock.h"

#include <limits>

// The base field's own bound is set out of reach; this field applies the bound it is given.
EBTFormatterTextFieldWithSpace::EBTFormatterTextFieldWithSpace(QWidget* parent)
    : kit::CardNumberField(parent, std::numeric_limits<int>::max()) {
    // textEdited is emitted for user edits only, not for setText, so text set in code never
    // reaches the handler.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_completeHandler)
            m_completeHandler(text);
    });
}

EBTFormatterTextFieldWithSpace::~EBTFormatterTextFieldWithSpace() = default;

void EBTFormatterTextFieldWithSpace::formatterTextFieldWithSpace(int formatterTextFieldLength,
                                                                 Handler completeHandler) {
    m_length = formatterTextFieldLength;
    m_completeHandler = std::move(completeHandler);
}

bool EBTFormatterTextFieldWithSpace::decide(const kit::TextChange& change, QString& text,
                                            int& caret) {
    // A change the base rejects stays rejected; the length bound is checked only on top of it.
    if (!kit::CardNumberField::decide(change, text, caret))
        return false;
    // The check runs on the grouped text the base produced. With the default bound of 24, a change
    // whose result has 24 or more characters is dropped.
    if (text.size() >= m_length) {
        // Posted rather than called at once, so the focus is cleared after this change has been
        // handled.
        kit::post(this, [this] { clearFocus(); });
        return false;
    }
    return true;
}
