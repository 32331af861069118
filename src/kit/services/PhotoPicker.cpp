/*
 * Lists up to kMaxPictures pictures of folder(), newest first, reads a square thumbnail of each,
 * and shows them in a CollectionView for which the picker is both data source and delegate. A tap,
 * a pending choice and the cancel button all end in finish. finish runs only once: it clears the
 * current-picker pointer, dismisses the screen and hands the full-size picture to the completion.
 * m_files and m_thumbnails are filled index for index, so an item number picks both a thumbnail
 * and its file.
 */
#include "kit/services/PhotoPicker.h"

#include "kit/core/Clock.h"
#include "kit/drawing/View.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/text/Label.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace kit {

namespace {

// Allows at most one picker at a time. presentOver refuses while this still points at a live
// picker, and QPointer clears it when that picker is deleted.
QPointer<PhotoPicker> g_current;
QString g_pending;
QString g_folder;
// A folder of thousands of pictures is listed only this far.
constexpr int kMaxPictures = 500;

QStringList pictureFiles(const QString& folder) {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    // There is one pattern per format the image reader supports, e.g. "*.png", matched ignoring
    // case. QDir::Time puts the newest file first, so the cap keeps the newest ones.
    QFileInfoList entries = QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Readable,
                                                       QDir::Time | QDir::IgnoreCase);
    QStringList files;
    for (const QFileInfo& entry : std::as_const(entries)) {
        files << entry.absoluteFilePath();
        if (files.size() >= kMaxPictures)
            break;
    }
    return files;
}

const QString kThumbnailCell = QStringLiteral("PhotoPickerThumbnail");

// Whole squares of the grid from the left edge, what is left of the width staying on the right:
// the flow layout by itself would spread it between the columns, and the pictures would not stand
// where they always have.
class PictureGridLayout : public CollectionViewFlowLayout {
public:
    PictureGridLayout() {
        itemSize = QSizeF(PhotoPicker::kThumbnailSize, PhotoPicker::kThumbnailSize);
        minimumInteritemSpacing = kGap;
        minimumLineSpacing = kGap;
        // A square holds its picture a point below its top.
        sectionInset = QMarginsF(kGap / 2, 1, 0, kGap - 1);
    }

    void prepareLayout() override {
        if (CollectionView* view = collectionView()) {
            const qreal width = view->viewportSize().width();
            // For a 375-wide viewport, 375 / 92 gives 4 columns using 368, so the right inset is
            // 375 - 368 + 2 = 9, against a left inset of 2. A viewport narrower than one square
            // still gets one column.
            const int columns = std::max(1, int(width) / PhotoPicker::kGridSize);
            sectionInset.setRight(width - columns * PhotoPicker::kGridSize + kGap / 2);
        }
        CollectionViewFlowLayout::prepareLayout();
    }

private:
    // With the header's sizes this is 92 - 88 = 4.
    static constexpr qreal kGap = PhotoPicker::kGridSize - PhotoPicker::kThumbnailSize;
};

class ThumbnailCell : public CollectionViewCell {
public:
    using CollectionViewCell::CollectionViewCell;

    void setThumbnail(const QPixmap& thumbnail, const QString& fileName) {
        m_thumbnail = thumbnail;
        // A tip is always read as rich text when it looks like it: a file's name must not be.
        setToolTip(Qt::convertFromPlainText(fileName));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(rect(), m_thumbnail);
    }

private:
    QPixmap m_thumbnail;
};

QImage readPicture(const QString& path, QSize scaledTo = QSize()) {
    QImageReader reader(path);
    // Applies the picture's stored orientation. With a target size, the reader decodes already
    // scaled so the shorter side fits: a 3000 x 2000 picture asked for 88 x 88 comes out 132 x 88.
    // An unreadable size means a full-size decode.
    reader.setAutoTransform(true);
    if (scaledTo.isValid() && reader.size().isValid())
        reader.setScaledSize(reader.size().scaled(scaledTo, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

} // namespace

PhotoPicker::PhotoPicker(ViewController* presenter, Completion completion)
    : m_presenter(presenter)
    , m_completion(std::move(completion)) {
    setObjectName(QStringLiteral("PhotoPicker"));
    setTitle(QStringLiteral("照片"));
}

PhotoPicker::~PhotoPicker() = default;

PhotoPicker* PhotoPicker::presentOver(ViewController* controller, Completion completion,
                                      bool animated) {
    // Without a presenter, or while another picker is on screen, nothing is presented and the
    // caller gets null.
    if (!controller || g_current)
        return nullptr;
    auto* picker = new PhotoPicker(controller, std::move(completion));
    g_current = picker;
    controller->presentViewController(picker, animated);
    // A pending choice is used only once. It is cleared here and chosen later through the picker's
    // queue, after presentation has begun.
    if (!g_pending.isEmpty()) {
        const QString path = g_pending;
        g_pending.clear();
        post(picker, [picker, path] { picker->choose(path); });
    }
    return picker;
}

PhotoPicker* PhotoPicker::current() {
    return g_current;
}

void PhotoPicker::setPendingChoice(const QString& path) {
    g_pending = path;
}

QString PhotoPicker::pendingChoice() {
    return g_pending;
}

void PhotoPicker::setFolder(const QString& folder) {
    g_folder = folder;
}

QString PhotoPicker::folder() {
    return g_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                              : g_folder;
}

void PhotoPicker::viewDidLoad() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = kit::named<QWidget>(QStringLiteral("photoPickerBar"), this);
    bar->setFixedHeight(64);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 20, 12, 0);
    auto* title = kit::named<Label>(QStringLiteral("photoPickerTitle"), this->title(), bar);
    QFont titleFont = title->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* cancelButton =
        kit::named<QPushButton>(QStringLiteral("photoPickerCancel"), QStringLiteral("取消"), bar);
    cancelButton->setFlat(true);
    cancelButton->setCursor(Qt::PointingHandCursor);
    connect(cancelButton, &QPushButton::clicked, this, &PhotoPicker::cancel);
    // A spacer as wide as the cancel button on the left keeps the title centered between the two
    // stretches.
    barLayout->addSpacing(cancelButton->sizeHint().width());
    barLayout->addStretch();
    barLayout->addWidget(title);
    barLayout->addStretch();
    barLayout->addWidget(cancelButton);
    layout->addWidget(bar);

    const QStringList candidates = pictureFiles(folder());
    for (const QString& path : candidates) {
        QImage thumbnail = readPicture(path, QSize(kThumbnailSize, kThumbnailSize));
        // A file the reader cannot decode is left out of both lists, so they stay the same length.
        if (thumbnail.isNull())
            continue;
        // When neither side is 88 (the reader did not scale), the image is scaled here the same
        // way, leaving one side at 88.
        if (thumbnail.width() != kThumbnailSize && thumbnail.height() != kThumbnailSize)
            thumbnail = thumbnail.scaled(kThumbnailSize, kThumbnailSize,
                                         Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // The square is cut from the middle: for 132 x 88 it starts at x = 22, y = 0.
        const QRect square(QPoint((thumbnail.width() - kThumbnailSize) / 2,
                                  (thumbnail.height() - kThumbnailSize) / 2),
                           QSize(kThumbnailSize, kThumbnailSize));
        m_files << path;
        m_thumbnails.append(QPixmap::fromImage(thumbnail.copy(square)));
    }
    if (m_files.isEmpty()) {
        auto* empty =
            kit::named<Label>(QStringLiteral("photoPickerEmpty"), QStringLiteral("没有照片"), this);
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty, 1);
        // No grid is made, so grid() stays null.
        return;
    }
    m_grid = kit::named<CollectionView>(QStringLiteral("photoPickerGrid"),
                                        std::make_unique<PictureGridLayout>(), this);
    m_grid->setBackgroundColor(Qt::white);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->registerCellFactory(kThumbnailCell, [] {
        return static_cast<CollectionViewCell*>(new ThumbnailCell(kThumbnailCell));
    });
    m_grid->setDataSource(this);
    m_grid->setDelegate(this);
    m_grid->reloadData();
    layout->addWidget(m_grid, 1);
}

int PhotoPicker::numberOfItemsInSection(CollectionView*, int) {
    return int(m_thumbnails.size());
}

CollectionViewCell* PhotoPicker::cellForItemAtIndexPath(CollectionView* view,
                                                        const IndexPath& indexPath) {
    auto* cell = static_cast<ThumbnailCell*>(
        view->dequeueReusableCellWithReuseIdentifier(kThumbnailCell, indexPath));
    const int item = indexPath.item();
    // An item out of range gets the cell back without a picture.
    if (cell && item >= 0 && item < m_thumbnails.size())
        cell->setThumbnail(m_thumbnails[item], QFileInfo(m_files[item]).fileName());
    return cell;
}

void PhotoPicker::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    const int item = indexPath.item();
    if (item >= 0 && item < m_files.size())
        choose(m_files[item]);
}

void PhotoPicker::choose(const QString& path) {
    // Reads the picture at full size. An unreadable file gives a null image, which finish reports
    // like a cancel.
    finish(readPicture(path), path);
}

void PhotoPicker::cancel() {
    finish(QImage(), QString());
}

void PhotoPicker::finish(const QImage& image, const QString& path) {
    // Only the first call counts, so a tap after a cancel, or a pending choice after a tap, is
    // dropped.
    if (m_finished)
        return;
    m_finished = true;
    if (g_current == this)
        g_current = nullptr;
    // The completion and presenter are taken out before the dismissal, so nothing after it reads
    // the picker's members.
    Completion completion = std::move(m_completion);
    QPointer<ViewController> presenter = m_presenter;
    dismissViewControllerAnimated(true);
    // The path goes only with a picture: a cancel or an unreadable file hears a null image and an
    // empty path.
    if (presenter && completion)
        completion(image, image.isNull() ? QString() : path);
}

} // namespace kit
