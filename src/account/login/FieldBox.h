#pragma once

#include "ui/RoundedBox.h"

class QLabel;

namespace kit {
class TextField;
}

// A rounded field box of the login screens: an icon, the text field beside it and, at the right
// end, an optional accessory (the get-code button).
class FieldBox : public RoundedBox {
    Q_OBJECT
public:
    FieldBox(const QString& iconName, const QString& placeholder, QWidget* parent = nullptr);
    ~FieldBox() override;

    QLabel* icon() const { return m_icon; }
    kit::TextField* field() const { return m_field; }
    // The box takes the widget and keeps it at its right end, at the widget's own size.
    void setAccessory(QWidget* accessory);
    QWidget* accessory() const { return m_accessory; }

    static constexpr int kIconSize = 20;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    QLabel* m_icon = nullptr;
    kit::TextField* m_field = nullptr;
    QWidget* m_accessory = nullptr;
};
