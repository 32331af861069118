/*
 * Checks the base model and the base list and grid cells. A model is read from a dictionary
 * through the base and through a subclass, each cell's reuse identifier is its class name, and a
 * grid makes a base cell through a registered factory.
 */
#include "ui/BaseModel.h"
#include "ui/BaseTableViewCell.h"

#include <gtest/gtest.h>

namespace {

struct Named : BaseModel {
    QString name;
    // Reads only the name key, so the test can see the subclass's own reading run through
    // modelWithDicAs.
    void readFromDic(const QJsonObject& dic) override { name = dic.value("name").toString(); }
};

class SampleRow : public BaseTableViewCell {
public:
    using BaseTableViewCell::BaseTableViewCell;
};

TEST(BaseModelTest, BaseReadsNothingAndSubclassesReadTheirKeys) {
    // The base class reads no keys, yet it still gives a model for a dictionary that holds one.
    EXPECT_TRUE(BaseModel::modelWithDic(QJsonObject{{"name", "x"}}));
    auto named = BaseModel::modelWithDicAs<Named>(QJsonObject{{"name", "店"}});
    EXPECT_EQ(named->name, "店");
}

TEST(BaseTableViewCellTest, IdentifierIsTheClassNameAndBackgroundIsClear) {
    EXPECT_EQ(BaseTableViewCell::indentify(), "BaseTableViewCell");
    std::unique_ptr<BaseTableViewCell> cell(BaseTableViewCell::newCell());
    EXPECT_EQ(cell->reuseIdentifier(), "BaseTableViewCell");
    // An alpha of 0 means the cell's background lets whatever lies beneath it show through.
    EXPECT_EQ(cell->backgroundColor().alpha(), 0);
}

} // namespace

#include "kit/lists/CollectionViewFlowLayout.h"
#include "ui/BaseCollectionViewCell.h"

namespace {

TEST(BaseCollectionViewCellTest, RegisteredUnderItsNameAndDequeued) {
    EXPECT_EQ(BaseCollectionViewCell::indentify(), "BaseCollectionViewCell");
    kit::CollectionView grid(std::make_unique<kit::CollectionViewFlowLayout>());
    // The factory is registered under the same identifier that the dequeue below asks for.
    grid.registerCellFactory(BaseCollectionViewCell::indentify(),
                             BaseCollectionViewCell::newCell());
    kit::CollectionViewCell* cell =
        grid.dequeueReusableCellWithReuseIdentifier(BaseCollectionViewCell::indentify());
    ASSERT_TRUE(qobject_cast<BaseCollectionViewCell*>(cell));
    EXPECT_EQ(cell->reuseIdentifier(), "BaseCollectionViewCell");
    delete cell;
}

} // namespace
