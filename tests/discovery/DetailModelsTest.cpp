/*
 * Checks how the merchant model classes read a JSON object: which fields become text, what stands
 * in for a missing or null value, and how the slide picture list is built. Each test parses a
 * literal with the object helper and passes the result to a modelWithDic factory, then compares
 * the fields. A parameterised suite sends the same input through both the banner and the detail
 * model, so their different fallbacks for a missing or non-array slidePic show side by side.
 */
#include "discovery/home/HomeBannerModel.h"
#include "discovery/merchant/BussessComment.h"
#include "discovery/merchant/BussessDetailModel.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// QJsonDocument gives a null document for text that is not valid JSON, and object() on it is
// empty, so a malformed literal would quietly test the empty case.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// One row of the slide picture table: the input JSON and the list each of the two models is
// expected to build from it.
struct SlideCase {
    const char* json;
    QStringList banner; // HomeBannerModel::slidePic
    QStringList detail; // BussessDetailModel::slidePic
};

class SlidePicTest : public ::testing::TestWithParam<SlideCase> {};

// For anything but an array the banner model is expected to hold one empty string while the detail
// model holds an empty list; an array gives both models the same string elements in order.
TEST_P(SlidePicTest, ListOrFallback) {
    const QJsonObject dic = object(GetParam().json);
    EXPECT_EQ(HomeBannerModel::modelWithDic(dic)->slidePic, GetParam().banner);
    EXPECT_EQ(BussessDetailModel::modelWithDic(dic)->slidePic, GetParam().detail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlidePicTest,
    ::testing::Values(SlideCase{R"({})", {QString()}, {}},
                      SlideCase{R"({"slidePic":null})", {QString()}, {}},
                      SlideCase{R"({"slidePic":"a.png"})", {QString()}, {}},
                      SlideCase{R"({"slidePic":{"a":1}})", {QString()}, {}},
                      SlideCase{R"({"slidePic":[]})", {}, {}},
                      SlideCase{R"({"slidePic":["a","b"]})", {"a", "b"}, {"a", "b"}},
                      // Elements that are not addresses are left out, the order kept.
                      SlideCase{R"({"slidePic":["a",1,null,{},"b"]})", {"a", "b"}, {"a", "b"}}));

// Every field is compared as text: the number 1 for highQuality is expected as "1", the number
// 116.5 as "116.5", the text latitude passes through unchanged, and a null phone becomes an empty
// string.
TEST(HomeBannerModelTest, FieldsReadAsTexts) {
    auto model = HomeBannerModel::modelWithDic(
        object(R"({"address":"路1号","code":"M01","desc":"好","highQuality":1,"longitude":116.5,
                   "name":"店","phone":null,"pic":"p.png","latitude":"39.9","recommend":"r",
                   "trade":"餐饮","keyword":"k","distance":"1.2km"})"));
    EXPECT_EQ(model->address, "路1号");
    EXPECT_EQ(model->code, "M01");
    EXPECT_EQ(model->desc, "好");
    EXPECT_EQ(model->highQuality, "1");
    EXPECT_TRUE(model->isHighQuality());
    EXPECT_EQ(model->longitude, "116.5");
    EXPECT_EQ(model->latitude, "39.9");
    EXPECT_EQ(model->name, "店");
    EXPECT_EQ(model->phone, "");
    EXPECT_EQ(model->pic, "p.png");
    EXPECT_EQ(model->recommend, "r");
    EXPECT_EQ(model->trade, "餐饮");
    EXPECT_EQ(model->keyword, "k");
    EXPECT_EQ(model->distance, "1.2km");
    EXPECT_FALSE(model->isSearchResult);
}

// Only the text "1" and the number 1 count; a missing key, empty text, "0", "2" and null do not.
// Streaming json prints the failing input.
TEST(HomeBannerModelTest, OnlyOneMarksHighQuality) {
    for (const char* json : {R"({"highQuality":"1"})", R"({"highQuality":1})"})
        EXPECT_TRUE(HomeBannerModel::modelWithDic(object(json))->isHighQuality()) << json;
    for (const char* json : {R"({})", R"({"highQuality":""})", R"({"highQuality":"0"})",
                             R"({"highQuality":"2"})", R"({"highQuality":null})"})
        EXPECT_FALSE(HomeBannerModel::modelWithDic(object(json))->isHighQuality()) << json;
}

// A default-constructed model never goes through modelWithDic, so it holds an empty list, not the
// single empty string the factory gives for a missing key.
TEST(HomeBannerModelTest, UnbuiltModelHasEmptyList) {
    EXPECT_TRUE(HomeBannerModel().slidePic.isEmpty());
}

TEST(BussessDetailModelTest, FieldsReadAsTextsWithEmptyFallback) {
    auto model = BussessDetailModel::modelWithDic(
        object(R"({"address":"a","code":"c","desc":null,"latitude":39.915,"longitude":"116.4",
                   "name":"n","pic":"p","recommend":"r","trade":"t","keyword":"k",
                   "highQuality":"1","morePic":["x"]})"));
    EXPECT_EQ(model->address, "a");
    EXPECT_EQ(model->code, "c");
    EXPECT_EQ(model->desc, "");
    EXPECT_EQ(model->phone, "");
    EXPECT_EQ(model->latitude, "39.915");
    EXPECT_EQ(model->longitude, "116.4");
    EXPECT_EQ(model->highQuality, "1");
    EXPECT_EQ(model->morePic, QStringList{"x"});
    EXPECT_TRUE(model->slidePic.isEmpty());
}

struct CoordinateCase {
    QJsonValue value;
    double degrees;
};

// Each case sets both coordinates to the same JSON value. The long decimals check that no
// precision is lost through the stored text, non-numeric text and a missing value give 0, and "
// 31.2 " with its spaces is expected to read as 31.2.
TEST(BussessDetailModelTest, CoordinatesReadInDoublePrecision) {
    const CoordinateCase cases[] = {
        {QJsonValue("39.9087654321"), 39.9087654321},
        {QJsonValue(116.3974901234), 116.3974901234},
        {QJsonValue("0"), 0},
        {QJsonValue("abc"), 0},
        {QJsonValue(), 0},
        {QJsonValue(" 31.2 "), 31.2},
    };
    for (const auto& c : cases) {
        QJsonObject dic{{"latitude", c.value}, {"longitude", c.value}};
        auto model = BussessDetailModel::modelWithDic(dic);
        // The stored text is printed only on failure, to show what the model kept for the failing
        // value.
        EXPECT_DOUBLE_EQ(model->latitudeValue(), c.degrees) << model->latitude.toStdString();
        EXPECT_DOUBLE_EQ(model->longitudeValue(), c.degrees);
    }
}

// BussessComment falls back to "0", not to empty text: null createTime and every absent field
// become "0", and the number 12 becomes "12". An empty nickname that is present stays empty; only
// an absent one, on the last line, gives "0".
TEST(BussessCommentTest, MissingOrNullFallsBackToZero) {
    auto comment = BussessComment::modelWithDic(
        object(R"({"commentId":12,"content":"好吃","createTime":null,"userNickName":""})"));
    EXPECT_EQ(comment->commentId, "12");
    EXPECT_EQ(comment->content, "好吃");
    EXPECT_EQ(comment->createTime, "0");
    EXPECT_EQ(comment->userNickName, "");
    // Pointers let one loop check the five fields that are absent from the input.
    for (const QString* field : {&comment->consumeTime, &comment->mchCode, &comment->mchName,
                                 &comment->pic, &comment->userId})
        EXPECT_EQ(*field, "0");
    EXPECT_EQ(BussessComment::modelWithDic({})->userNickName, "0");
}

} // namespace
