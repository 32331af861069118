#include "kit/services/PhotoPicker.h"

#include "kit/screens/Window.h"

#include "support/FileOpenWatch.h"
#include "support/Harness.h"
#include "support/Pixels.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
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

    auto* grid = picker->findChild<QListWidget*>(QStringLiteral("photoPickerGrid"));
    ASSERT_NE(grid, nullptr);
    const QRect second = grid->visualItemRect(grid->item(1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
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
    auto* grid = picker->findChild<QListWidget*>(QStringLiteral("photoPickerGrid"));
    ASSERT_NE(grid, nullptr);
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < grid->count(); ++i)
        if (grid->item(i)->data(Qt::UserRole).toString().endsWith(name))
            item = grid->item(i);
    ASSERT_NE(item, nullptr);
    const QPoint at = grid->visualItemRect(item).center();
    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid->viewport(), &help);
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
