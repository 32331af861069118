#pragma once

#include "kit/screens/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

#include <functional>

class QListWidget;
class QListWidgetItem;

namespace kit {

// The photo library: a screen presented modally over the window that shows the pictures of the
// user's Pictures folder as thumbnails, newest first. Tapping one chooses it; "取消" closes the
// picker without a choice. The completion hears the chosen picture at full size and its file
// (a null image on cancel) while the presenting screen still exists.
//
// Headless, a picture is chosen by `qvb --photo FILE` or a script's `photo FILE` step
// (setPendingChoice): the next picker presented takes that file at once, as if it were tapped.
class PhotoPicker : public ViewController {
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

    void viewDidLoad() override;

    static constexpr int kThumbnailSize = 88;

private:
    PhotoPicker(ViewController* presenter, Completion completion);
    void finish(const QImage& image, const QString& path);

    QPointer<ViewController> m_presenter;
    Completion m_completion;
    QStringList m_files;
    QListWidget* m_grid = nullptr;
    bool m_finished = false;
};

} // namespace kit
