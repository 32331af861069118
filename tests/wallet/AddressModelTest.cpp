#include "wallet/addresses/ShippingAddressModel.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

TEST(AddressModelTest, ReadsEveryFieldWithEmptyFallback) {
    const auto model = ShippingAddressModel::modelWithDic({{"id", 7},
                                                           {"name", "张三"},
                                                           {"defaultFlag", "1"},
                                                           {"zone", QJsonValue::Null},
                                                           {"zipCode", 610000}});
    EXPECT_EQ(model->addressId, "7");
    EXPECT_EQ(model->name, "张三");
    EXPECT_TRUE(model->isDefault());
    EXPECT_EQ(model->zone, "");
    EXPECT_EQ(model->zipCode, "610000");
    EXPECT_EQ(model->addressDetail, "");
    EXPECT_FALSE(ShippingAddressModel::modelWithDic({{"defaultFlag", "0"}})->isDefault());
}

TEST(AddressModelTest, RegionTextHasNoBlankForAMissingName) {
    EXPECT_EQ(ShippingAddressModel::regionText("北京市", "北京市", "东城区"),
              "北京市 北京市 东城区");
    EXPECT_EQ(ShippingAddressModel::regionText("台湾省", "台北市", ""), "台湾省 台北市");
    EXPECT_EQ(ShippingAddressModel::regionText("台湾省", "台北市", QString()), "台湾省 台北市");
    EXPECT_EQ(ShippingAddressModel::regionText("", "", ""), "");
}

} // namespace
