/*
 * Checks how SortModel::modelWithDic reads a JSON object. "id" becomes the string sortId and
 * "name" is read as is. From "icon" only the text before the first comma, space or tab is kept, so
 * a separator at the very start leaves an empty icon. Null or absent fields become empty strings.
 */
#include "discovery/home/SortModel.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {
// Parses inline JSON; text that fails to parse yields an empty object.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}
} // namespace

TEST(SortModelTest, ReadsIdNameAndTheFirstIcon) {
    const auto model =
        SortModel::modelWithDic(object(R"({"id": 7, "name": "美食", "icon": "http://a/1.png"})"));
    // The numeric id 7 is read as the string "7".
    EXPECT_EQ(model->sortId, "7");
    EXPECT_EQ(model->name, "美食");
    EXPECT_EQ(model->icon, "http://a/1.png");
}

TEST(SortModelTest, IconKeepsOnlyTheFirstAddress) {
    struct Case {
        const char* json;
        const char* icon;
    };
    // Each case pairs an icon field with the single address expected from it.
    const Case cases[] = {
        {R"({"icon": "http://a/1.png,http://a/2.png"})", "http://a/1.png"},
        {R"({"icon": "http://a/1.png http://a/2.png"})", "http://a/1.png"},
        {R"({"icon": "http://a/1.png\thttp://a/2.png"})", "http://a/1.png"},
        {R"({"icon": ",http://a/1.png"})", ""},
        {R"({"icon": " http://a/1.png"})", ""},
        {R"({"icon": null})", ""},
        {R"({})", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortModel::modelWithDic(object(c.json))->icon, c.icon) << c.json;
}

TEST(SortModelTest, MissingFieldsAreEmpty) {
    const auto model = SortModel::modelWithDic(object(R"({"id": null})"));
    EXPECT_EQ(model->sortId, "");
    EXPECT_EQ(model->name, "");
}
