/*
 * Builds a menu row from a dictionary, copying each of the three keys as text; a key that is
 * missing gives an empty string.
 */
#include "ui/MyWalletViewModel.h"

std::shared_ptr<MyWalletViewModel> MyWalletViewModel::dataWithDic(const QVariantMap& dic) {
    auto model = std::make_shared<MyWalletViewModel>();
    model->titel = dic.value(QStringLiteral("titel")).toString();
    model->image_name = dic.value(QStringLiteral("image_name")).toString();
    model->count = dic.value(QStringLiteral("count")).toString();
    return model;
}
