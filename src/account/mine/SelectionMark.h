#pragma once

#include <QWidget>

// The small notch under the chosen item of the Mine tab: a triangle in the colour of the page
// beneath, pointing up at the item.
class SelectionMark : public QWidget {
    Q_OBJECT
public:
    explicit SelectionMark(QWidget* parent = nullptr);
    ~SelectionMark() override;

    static constexpr int kWidth = 14;
    static constexpr int kHeight = 7;

protected:
    void paintEvent(QPaintEvent* event) override;
};
