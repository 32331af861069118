#pragma once

#include "wallet/orders/OrderModel.h"

#include <memory>

class QLabel;
class RoundedImageLabel;
class QWidget;
class RoundedBox;

// What the unpaid row and the cancelled-or-completed row have in common: a white card with the
// order's time on top, the merchant's round picture, its name and the amounts.
namespace OrderRowParts {

constexpr int kCardInset = 10;
constexpr int kTimeStripHeight = 30;
constexpr int kHeadSize = 50;

struct Parts {
    RoundedBox* card = nullptr;
    QLabel* time = nullptr;
    RoundedBox* line = nullptr;
    RoundedImageLabel* head = nullptr;
    QLabel* name = nullptr;
    QLabel* detail = nullptr;
};

// Makes the parts inside the row's content view; the labels get the object names given.
Parts make(QWidget* contentView, const char* timeName, const char* nameName);
void style(const Parts& parts);
// The card fills the row less its insets; the time strip leaves `timeRoom` points free at its
// right for what the row shows there.
void place(const Parts& parts, int rowWidth, int rowHeight, int timeRoom);
void fill(const Parts& parts, const std::shared_ptr<OrderModel>& order);

} // namespace OrderRowParts
