#include "kit/services/PhotoPicker.h"

#include "kit/lists/CollectionView.h"
#include "kit/screens/Window.h"

#include "support/FileOpenWatch.h"
#include "support/Finger.h"
#include "support/Harness.h"
#include "support/Pixels.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>

namespace {

class PhotoPickerTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // Three pictures, the blue one newest, and two files that hold none.
        const QDateTime now = QDateTime::currentDateTime();
        int age = 3;
        for (const auto& [name, color] :
             {std::pair{"red.png", QColor(Qt::red)}, std::pair{"green.jpg", QColor(Qt::green)},
              std::pair{"blue.png", QColor(Qt::blue)}}) {
            QImage image(120, 80, QImage::Format_RGB32);
            image.fill(color);
            const QString path = folder.filePath(QString::fromLatin1(name));
            ASSERT_TRUE(image.save(path));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.setFileTime(now.addSecs(-60 * age--), QFileDevice::FileModificationTime);
        }
        QFile broken(folder.filePath(QStringLiteral("broken.png")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        QFile notes(folder.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        kit::PhotoPicker::setFolder(folder.path());

        window = std::make_unique<kit::Window>(QSize(375, 667));
        screen = new kit::ViewController;
        window->setContent(screen);
        window->show();
    }
    void TearDown() override {
        window.reset();
        kit::PhotoPicker::setFolder(QString());
        kit::PhotoPicker::setPendingChoice(QString());
        ClockTest::TearDown();
    }
    // More pictures than the window shows at once, each newer than the three above and of no
    // colour of theirs, and of assorted sizes: the red one stays the oldest.
    void addPictures(int count) {
        for (int i = 0; i < count; ++i) {
            QImage image(100 + (i % 3) * 50, 90 + (i % 4) * 40, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(40 + (i * 23) % 280, 160, 200));
            ASSERT_TRUE(image.save(folder.filePath(QStringLiteral("more%1.png").arg(i))));
        }
    }
    kit::PhotoPicker::Completion record() {
        return [this](const QImage& image, const QString& path) {
            results.append({image.isNull() ? QColor() : image.pixelColor(0, 0), path});
        };
    }

    QTemporaryDir folder;
    std::unique_ptr<kit::Window> window;
    kit::ViewController* screen = nullptr;
    QList<std::pair<QColor, QString>> results;
};

TEST_F(PhotoPickerTest, listsThePicturesNewestFirstAndReturnsTheOneTapped) {
    kit::PhotoPicker* picker = kit::PhotoPicker::presentOver(screen, record());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(kit::PhotoPicker::presentOver(screen, record()), nullptr);
    advance(kit::ViewController::kModalDurationMs / 1000.0);
    ASSERT_EQ(picker->files().size(), 3);
    EXPECT_TRUE(picker->files()[0].endsWith(QStringLiteral("blue.png")));
    EXPECT_TRUE(picker->files()[2].endsWith(QStringLiteral("red.png")));

    auto* grid = picker->findChild<kit::CollectionView*>(QStringLiteral("photoPickerGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid, picker->grid());
    const kit::CollectionViewCell* second = grid->cellForItemAtIndexPath({0, 1});
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      second->mapTo(grid->viewport(), second->rect().center()));
    ASSERT_EQ(results.size(), 1);
    EXPECT_GT(results[0].first.green(), 240); // a JPEG keeps its colour only nearly
    EXPECT_LT(results[0].first.red(), 16);
    EXPECT_TRUE(results[0].second.endsWith(QStringLiteral("green.jpg")));
    advance(kit::ViewController::kModalDurationMs / 1000.0);
    EXPECT_EQ(kit::PhotoPicker::current(), nullptr);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(PhotoPickerTest, cancelReturnsNoPicture) {
    kit::PhotoPicker::presentOver(screen, record(), false);
    support::tap(support::findByText(window.get(), QStringLiteral("取消")));
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results[0].first.isValid());
    EXPECT_TRUE(results[0].second.isEmpty());
}

TEST_F(PhotoPickerTest, aPendingChoiceIsTakenByTheNextPickerOnly) {
    kit::PhotoPicker::setPendingChoice(folder.filePath(QStringLiteral("red.png")));
    kit::PhotoPicker::presentOver(screen, record(), false);
    clock->flush();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].first, QColor(Qt::red).toRgb());
    advance(1);
    kit::PhotoPicker::presentOver(screen, record(), false);
    clock->flush();
    EXPECT_EQ(results.size(), 1);
    EXPECT_NE(kit::PhotoPicker::current(), nullptr);

    // A file without a picture is no choice.
    kit::PhotoPicker::current()->choose(folder.filePath(QStringLiteral("broken.png")));
    ASSERT_EQ(results.size(), 2);
    EXPECT_FALSE(results[1].first.isValid());
}

TEST_F(PhotoPickerTest, aScreenThatWentHearsNothing) {
    auto* other = new kit::ViewController;
    screen->presentViewController(other, false);
    kit::PhotoPicker* picker = kit::PhotoPicker::presentOver(other, record(), false);
    other->dismissViewControllerAnimated(false);
    clock->flush();
    if (kit::PhotoPicker::current() == picker)
        picker->choose(folder.filePath(QStringLiteral("red.png")));
    EXPECT_TRUE(results.isEmpty());
}

// The grid moves under the finger as every list does: it follows a drag begun on a picture, flings
// on after it, comes to rest at its end and springs back when pulled past it, choosing nothing on
// the way; a tap then chooses the picture under the finger.
TEST_F(PhotoPickerTest, aFingerScrollsAFullGridToItsEndAndTapsThePictureThere) {
    addPictures(40);
    kit::PhotoPicker* picker = kit::PhotoPicker::presentOver(screen, record());
    advance(kit::ViewController::kModalDurationMs / 1000.0);
    ASSERT_EQ(picker->files().size(), 43);
    kit::CollectionView* grid = picker->grid();
    ASSERT_NE(grid, nullptr);
    const QRect gridShown(grid->mapTo(window.get(), QPoint(0, 0)), grid->size());
    EXPECT_EQ(gridShown, QRect(0, 64, 375, 603));
    const qreal end = grid->maximumContentOffset().y();
    ASSERT_GT(end, 300);
    support::Finger finger(window.get());

    const QPoint from = support::centreInWindow(grid->cellForItemAtIndexPath({0, 21}));
    finger.drag(from, from - QPoint(0, 200));
    const qreal lifted = grid->contentOffset().y();
    EXPECT_GT(lifted, 150);
    EXPECT_LE(lifted, 200);
    advance(1);
    EXPECT_GT(grid->contentOffset().y(), lifted + 50);
    for (int i = 0; i < 10 && grid->contentOffset().y() < end - 0.5; ++i) {
        finger.drag(QPoint(140, 600), QPoint(140, 300));
        advance(1);
    }
    EXPECT_DOUBLE_EQ(grid->contentOffset().y(), end);
    EXPECT_EQ(grid->contentOffset().x(), 0);
    finger.drag(QPoint(140, 500), QPoint(140, 200));
    EXPECT_GT(grid->contentOffset().y(), end);
    advance(1);
    EXPECT_DOUBLE_EQ(grid->contentOffset().y(), end);
    EXPECT_TRUE(results.isEmpty());
    EXPECT_EQ(kit::PhotoPicker::current(), picker);

    // The oldest picture shows in the last line, whole, above the window's foot; beside the
    // pictures no desktop scroll bar.
    const QImage shot = support::grabWindow(window.get());
    const QRect red = support::boundingBoxOf(shot, Qt::red, 12);
    EXPECT_EQ(red.size(),
              QSize(kit::PhotoPicker::kThumbnailSize, kit::PhotoPicker::kThumbnailSize));
    EXPECT_TRUE(gridShown.contains(red));
    EXPECT_GT(red.bottom(), gridShown.bottom() - kit::PhotoPicker::kGridSize);
    EXPECT_LE(support::markedRightColumns(shot, gridShown, 9), 3);
    EXPECT_GT(support::markedRightColumns(shot, gridShown, 9), 0) << "the phone's indicator";

    finger.tap(red.center());
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].first, QColor(Qt::red).toRgb());
    EXPECT_EQ(results[0].second, picker->files().last());
    EXPECT_TRUE(results[0].second.endsWith(QStringLiteral("red.png")));
}

// Past the slop a press on a picture is no tap, whichever way the finger went and however slowly
// it left the slop; within it, it chooses the picture it came down on.
TEST_F(PhotoPickerTest, aDragThatBeginsOnAPictureChoosesNothing) {
    addPictures(40);
    kit::PhotoPicker* picker = kit::PhotoPicker::presentOver(screen, record());
    advance(kit::ViewController::kModalDurationMs / 1000.0);
    kit::CollectionView* grid = picker->grid();
    ASSERT_NE(grid, nullptr);
    support::Finger finger(window.get());
    const QPoint first = support::centreInWindow(grid->cellForItemAtIndexPath({0, 0}));
    const QPoint fifth = support::centreInWindow(grid->cellForItemAtIndexPath({0, 5}));

    // Sideways nothing moves, down it is pulled and springs back.
    finger.drag(first, first + QPoint(200, 0));
    advance(1);
    EXPECT_EQ(grid->contentOffset(), QPointF(0, 0));
    finger.drag(fifth, fifth + QPoint(-150, 20));
    advance(1);
    finger.drag(first, first + QPoint(0, 150));
    advance(1);
    EXPECT_EQ(grid->contentOffset(), QPointF(0, 0));
    EXPECT_TRUE(results.isEmpty());

    // Its first moves within the slop, then on past it: a drag all the same.
    finger.drag(fifth, fifth - QPoint(0, 12));
    advance(1);
    EXPECT_GT(grid->contentOffset().y(), 0);
    EXPECT_TRUE(results.isEmpty());
    finger.drag(fifth, fifth - QPoint(0, 60));
    advance(1);
    EXPECT_TRUE(results.isEmpty());
    EXPECT_EQ(kit::PhotoPicker::current(), picker);

    // Lifted within the slop, it chooses what it came down on.
    grid->setContentOffset(QPointF(0, 0));
    finger.drag(first, first + QPoint(0, 9));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].second, picker->files().first());
}

} // namespace

namespace {

// A file's name in its picture's tip is text: markup in it shows as its characters and pulls no
// file in.
TEST_F(PhotoPickerTest, aPicturesTipShowsItsFileNameAsText) {
    QImage bait(16, 16, QImage::Format_RGB32);
    bait.fill(Qt::magenta);
    // A file's name holds no "/": no closing tag, and a picture relative to the working folder.
    const QString name = QStringLiteral("<b>x<img src=bait.png>.png");
    ASSERT_TRUE(bait.save(folder.filePath(name)));
    QTemporaryDir working;
    ASSERT_TRUE(bait.save(working.filePath(QStringLiteral("bait.png"))));
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    support::FileOpenWatch watch({working.filePath(QStringLiteral("bait.png"))});

    kit::PhotoPicker* picker = kit::PhotoPicker::presentOver(screen, record(), false);
    ASSERT_NE(picker, nullptr);
    kit::CollectionView* grid = picker->grid();
    ASSERT_NE(grid, nullptr);
    const kit::CollectionViewCell* cell = nullptr;
    for (int i = 0; i < picker->files().size(); ++i)
        if (picker->files()[i].endsWith(name))
            cell = grid->cellForItemAtIndexPath({0, i});
    ASSERT_NE(cell, nullptr);
    // The tip is asked of whatever lies under the pointer, as the window system asks it.
    const QPoint at = support::centreInWindow(cell);
    QWidget* under = window->childAt(at);
    ASSERT_TRUE(under == cell || cell->isAncestorOf(under));
    QHelpEvent help(QEvent::ToolTip, under->mapFrom(window.get(), at), window->mapToGlobal(at));
    QCoreApplication::sendEvent(under, &help);
    QLabel* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = qobject_cast<QLabel*>(widget);
    ASSERT_NE(tip, nullptr);
    const QImage shown = tip->grab().toImage();
    QDir::setCurrent(saved);

    // A tip renders whatever looks like markup.
    const QString text = tip->text();
    const QString read =
        Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    EXPECT_EQ(read.toStdString(), name.toStdString());
    EXPECT_EQ(support::countColor(shown, Qt::magenta), 0);
    EXPECT_EQ(watch.opened().join(' ').toStdString(), "");
    QToolTip::hideText();
}

} // namespace
