/*
 * Checks the pool shared by table and collection cells for each cell type. take hands back a
 * waiting cell of the asked identifier, with its selection cleared, before it calls that
 * identifier's factory, and gives null if nothing is waiting and no factory exists. put hides a
 * cell and queues it, remove drops it from the queue, and a cell without an identifier is deleted
 * rather than queued.
 */
#include "kit/lists/ReusePool.h"

#include "kit/lists/CollectionViewCell.h"
#include "kit/lists/TableViewCell.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

// The table and the collection view keep their scrolled-out cells in the same pool.
template <class Cell> class ReusePoolTest : public ::testing::Test {};
using Cells = ::testing::Types<kit::TableViewCell, kit::CollectionViewCell>;
TYPED_TEST_SUITE(ReusePoolTest, Cells);

TYPED_TEST(ReusePoolTest, AWaitingCellComesBackPreparedBeforeTheFactoryMakesOne) {
    QWidget list;
    kit::ReusePool<TypeParam> pool;
    int made = 0;
    pool.registerFactory("row", [&] {
        ++made;
        return new TypeParam("row", &list);
    });
    EXPECT_EQ(pool.take("other"), nullptr);

    TypeParam* first = pool.take("row");
    ASSERT_TRUE(first);
    EXPECT_EQ(made, 1);
    first->show();
    first->setSelected(true);
    pool.put(first);
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(pool.waitingCount(), 1);

    EXPECT_EQ(pool.take("row"), first);
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pool.waitingCount(), 0);
    // With the queue empty again, the factory makes a second cell.
    EXPECT_NE(pool.take("row"), first);
    EXPECT_EQ(made, 2);
}

TYPED_TEST(ReusePoolTest, ACellHandedBackByTheDataSourceLeavesTheQueue) {
    QWidget list;
    kit::ReusePool<TypeParam> pool;
    auto* cell = new TypeParam("row", &list);
    pool.put(cell);
    pool.remove(cell);
    EXPECT_EQ(pool.waitingCount(), 0);
    EXPECT_EQ(pool.take("row"), nullptr);
}

TYPED_TEST(ReusePoolTest, ACellWithoutAnIdentifierIsDroppedNotKept) {
    QPointer<TypeParam> cell = new TypeParam;
    {
        kit::ReusePool<TypeParam> pool;
        pool.put(cell);
        EXPECT_EQ(pool.waitingCount(), 0);
    }
    // Deletion is deferred: the QPointer turns null only once DeferredDelete events are delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cell.isNull());
}
