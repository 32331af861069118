#pragma once

#include "kit/lists/CollectionView.h"
#include "kit/screens/ViewController.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace kit {

// The photo library: a screen presented modally over the window that shows the pictures of the
// user's Pictures folder as thumbnails, newest first. Tapping one chooses it; "取消" closes the
// picker without a choice. The completion hears the chosen picture at full size and its file
// (a null image on cancel) while the presenting screen still exists.
//
// The grid is one of kit's lists, so a finger scrolls it as it does every other list, and a drag
// begun on a picture chooses nothing.
//
// Headless, a picture is chosen by `qvb --photo FILE` or a script's `photo FILE` step
// (setPendingChoice): the next picker presented takes that file at once, as if it were tapped.
class PhotoPicker : public ViewController,
                    public CollectionViewDataSource,
                    public CollectionViewDelegate {
    Q_OBJECT
public:
    using Completion = std::function<void(const QImage& image, const QString& path)>;

    static PhotoPicker* presentOver(ViewController* controller, Completion completion,
                                    bool animated = true);
    // The picker on screen, or none.
    static PhotoPicker* current();
    // The file the next picker chooses by itself; an empty path clears it.
    static void setPendingChoice(const QString& path);
    static QString pendingChoice();
    // Where the pictures are looked for; the user's Pictures folder unless set.
    static void setFolder(const QString& folder);
    static QString folder();

    ~PhotoPicker() override;

    // The picture files listed, newest first.
    QStringList files() const { return m_files; }
    // Chooses a file as a tap would (it need not be one of the listed files); a file that holds
    // no readable picture is reported like a cancel.
    void choose(const QString& path);
    void cancel();

    // The grid of thumbnails (the item of a file is its index in files()); none when the folder
    // holds no picture.
    CollectionView* grid() const { return m_grid; }

    void viewDidLoad() override;

    int numberOfItemsInSection(CollectionView*, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view,
                                               const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) override;

    static constexpr int kThumbnailSize = 88;
    // The thumbnails stand in a grid of squares this wide, with room between them.
    static constexpr int kGridSize = kThumbnailSize + 4;

private:
    PhotoPicker(ViewController* presenter, Completion completion);
    void finish(const QImage& image, const QString& path);

    QPointer<ViewController> m_presenter;
    Completion m_completion;
    QStringList m_files;
    QList<QPixmap> m_thumbnails;
    CollectionView* m_grid = nullptr;
    bool m_finished = false;
};

} // namespace kit
