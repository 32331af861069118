#include "kit/services/PhotoPicker.h"

#include "kit/core/Clock.h"
#include "kit/drawing/View.h"
#include "kit/text/Label.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextDocument>
#include <QVBoxLayout>

namespace kit {

namespace {

QPointer<PhotoPicker> g_current;
QString g_pending;
QString g_folder;
// A folder of thousands of pictures is listed only this far.
constexpr int kMaxPictures = 500;

QStringList pictureFiles(const QString& folder) {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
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

QImage readPicture(const QString& path, QSize scaledTo = QSize()) {
    QImageReader reader(path);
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
    if (!controller || g_current)
        return nullptr;
    auto* picker = new PhotoPicker(controller, std::move(completion));
    g_current = picker;
    controller->presentViewController(picker, animated);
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
    barLayout->addSpacing(cancelButton->sizeHint().width());
    barLayout->addStretch();
    barLayout->addWidget(title);
    barLayout->addStretch();
    barLayout->addWidget(cancelButton);
    layout->addWidget(bar);

    const QStringList candidates = pictureFiles(folder());
    QList<std::pair<QString, QImage>> pictures;
    for (const QString& path : candidates) {
        QImage thumbnail = readPicture(path, QSize(kThumbnailSize, kThumbnailSize));
        if (thumbnail.isNull())
            continue;
        if (thumbnail.width() != kThumbnailSize && thumbnail.height() != kThumbnailSize)
            thumbnail = thumbnail.scaled(kThumbnailSize, kThumbnailSize,
                                         Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        m_files << path;
        pictures.append({path, thumbnail});
    }
    if (pictures.isEmpty()) {
        auto* empty =
            kit::named<Label>(QStringLiteral("photoPickerEmpty"), QStringLiteral("没有照片"), this);
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty, 1);
        return;
    }
    m_grid = kit::named<QListWidget>(QStringLiteral("photoPickerGrid"), this);
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setIconSize(QSize(kThumbnailSize, kThumbnailSize));
    m_grid->setGridSize(QSize(kThumbnailSize + 4, kThumbnailSize + 4));
    m_grid->setSpacing(0);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const auto& [path, thumbnail] : std::as_const(pictures)) {
        const QRect square(QPoint((thumbnail.width() - kThumbnailSize) / 2,
                                  (thumbnail.height() - kThumbnailSize) / 2),
                           QSize(kThumbnailSize, kThumbnailSize));
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail.copy(square))), {});
        item->setData(Qt::UserRole, path);
        // A tip is always read as rich text when it looks like it: a file's name must not be.
        item->setToolTip(Qt::convertFromPlainText(QFileInfo(path).fileName()));
        m_grid->addItem(item);
    }
    connect(m_grid, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(item->data(Qt::UserRole).toString()); });
    layout->addWidget(m_grid, 1);
}

void PhotoPicker::choose(const QString& path) {
    finish(readPicture(path), path);
}

void PhotoPicker::cancel() {
    finish(QImage(), QString());
}

void PhotoPicker::finish(const QImage& image, const QString& path) {
    if (m_finished)
        return;
    m_finished = true;
    if (g_current == this)
        g_current = nullptr;
    Completion completion = std::move(m_completion);
    QPointer<ViewController> presenter = m_presenter;
    dismissViewControllerAnimated(true);
    if (presenter && completion)
        completion(image, image.isNull() ? QString() : path);
}

} // namespace kit
