/*
 * Tests how a shipping address record is built from a JSON object, how region parts are joined
 * into one text, and how two records are compared. Numbers and nulls in the JSON become text or
 * empty text, and absent keys read as empty. The comparison looks only at recipient, region,
 * street, code and phone.
 */
#include "wallet/addresses/ShippingAddressModel.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A numeric id and zip code come back as their decimal text, while a null zone and an absent
// detail both read as empty. A default flag of "1" makes isDefault true and "0" does not.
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

// Parts are joined by single blanks, and an empty or null part adds no separator, so three empty
// parts give empty text.
TEST(AddressModelTest, RegionTextHasNoBlankForAMissingName) {
    EXPECT_EQ(ShippingAddressModel::regionText("北京市", "北京市", "东城区"),
              "北京市 北京市 东城区");
    EXPECT_EQ(ShippingAddressModel::regionText("台湾省", "台北市", ""), "台湾省 台北市");
    EXPECT_EQ(ShippingAddressModel::regionText("台湾省", "台北市", QString()), "台湾省 台北市");
    EXPECT_EQ(ShippingAddressModel::regionText("", "", ""), "");
}

// The address the form sent, as the server lists it: what the server adds of its own (the
// identifier, the default flag, the times, the text shown) or trims does not make it another.
TEST(AddressModelTest, TheSameAddressIsTheSameRecipientRegionStreetCodeAndPhone) {
    const QJsonObject sent{
        {"name", "王五"},        {"province", "北京市"},          {"city", "北京市"},
        {"zone", "东城区"},      {"address", " 东直门内大街1号"}, {"zipCode", "100007"},
        {"phone", "13700137000"}};
    // This copy differs from sent only in fields the comparison ignores, plus a street with its
    // leading blank trimmed.
    QJsonObject listed = sent;
    listed.insert("address", "东直门内大街1号");
    listed.insert("id", "A9");
    listed.insert("defaultFlag", "1");
    listed.insert("createTime", "2026-12-13 10:00:00");
    listed.insert("addressDetail", "北京市北京市东城区东直门内大街1号");
    const auto typed = ShippingAddressModel::modelWithDic(sent);
    EXPECT_TRUE(ShippingAddressModel::modelWithDic(listed)->isSameAddressAs(*typed));
    // Changing any one of the seven compared keys must make the records differ; SCOPED_TRACE names
    // the key on failure.
    for (const char* key : {"name", "province", "city", "zone", "address", "zipCode", "phone"}) {
        SCOPED_TRACE(key);
        QJsonObject other = listed;
        other.insert(QLatin1String(key), "其他");
        EXPECT_FALSE(ShippingAddressModel::modelWithDic(other)->isSameAddressAs(*typed));
    }
}

} // namespace
