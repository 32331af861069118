/*
 * Installs, shows, hides and places a list's placeholder for empty or failed loads, and, for lists
 * under a banner row, a separate no-results note. Both are found again by tag among the direct
 * children of the scroll view's content. A screen first installs the placeholder with
 * addNoDatasouceWithCallback, which leaves it hidden. The judge functions then show the
 * placeholder or the note when a count is zero and hide both otherwise; the show paths hide the
 * footer's pull-up bar and hiding brings it back. Functions that look for the placeholder do
 * nothing when none is installed, and the banner row's height is kept as a dynamic property on the
 * scroll view.
 */
#include "ui/NoDataSouce.h"

#include "kit/drawing/View.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/lists/ScrollView.h"
#include "kit/lists/TableView.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "ui/Images.h"
#include "ui/NothingView.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace NoDataSouce {

namespace {

// Returns the first direct child widget of the content whose tag matches, or null; only widgets
// are checked, so other child objects never match.
QWidget* childWithTag(kit::ScrollView* scrollView, int wanted) {
    for (QObject* child : scrollView->contentView()->children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (view && kit::tag(view) == wanted)
            return view;
    }
    return nullptr;
}

// Name of the dynamic property on the scroll view that holds the banner row's height; it is unset
// (read as 0) until setBannerRowHeight runs.
constexpr char kBannerRowHeight[] = "noDataSouceBannerRowHeight";

qreal bannerRowHeight(kit::ScrollView* scrollView) {
    // An unset property gives an invalid QVariant, whose toReal is 0, so a list with no banner row
    // is placed as if the row were hidden.
    return scrollView->property(kBannerRowHeight).toReal();
}

// The placeholder covers what the list shows once it comes to rest (a list scrolled down when its
// request fails still shows the text and the button), below the banner row while that row is in
// view and leaves room below it for the text and the button; a list too short for them below its
// banners is covered whole.
void placeNothingView(kit::ScrollView* scrollView, NothingView* view) {
    const QSizeF port = scrollView->viewportSize();
    // A list pulled down past its top has a negative offset; clamping to 0 keeps the placeholder
    // from starting above the content.
    const qreal visibleTop = std::max(0.0, scrollView->settlingContentOffset().y());
    const qreal visibleBottom = visibleTop + port.height();
    // The width is set first because minimumContentHeight below wraps the text at the present
    // width.
    view->resize(int(port.width()), view->height());
    qreal top = visibleTop;
    const qreal banner = bannerRowHeight(scrollView);
    // Example: viewport 800 high at offset 0, banner 300 and a minimum of 150 give 800 - 300 = 500
    // ≥ 150, so top is 300 and the height is 500; at offset 400 the banner is out of view and top
    // stays 400.
    if (banner > visibleTop && visibleBottom - banner >= view->minimumContentHeight())
        top = banner;
    view->setGeometry(QRectF(0, top, port.width(), visibleBottom - top).toRect());
    kit::ScrollView::setResizesWithScrollView(view, true);
}

// What is drawn over a list covers the pull-up bar as well; it comes back with the rows.
void setFooterBarHidden(kit::ScrollView* scrollView, bool hidden) {
    if (kit::PullRefreshControl* footer = kit::PullRefreshControl::footer(scrollView))
        footer->setBarHidden(hidden);
}

// Removes every note, not just the first, so a duplicate left by an earlier call goes too.
void removeNote(kit::ScrollView* scrollView) {
    while (QWidget* note = childWithTag(scrollView, kSearchResultNoteTag)) {
        note->hide();
        // Unparenting takes the note out of the content's children at once; deleteLater alone
        // would leave it there and the loop would find the same note forever.
        note->setParent(nullptr);
        note->deleteLater();
    }
}

} // namespace

// Matches by type and by tag, so another NothingView without the tag is not taken for the
// placeholder; a null scroll view gives null.
NothingView* nothingView(kit::ScrollView* scrollView) {
    if (!scrollView)
        return nullptr;
    for (QObject* child : scrollView->contentView()->children()) {
        auto* view = qobject_cast<NothingView*>(child);
        if (view && kit::tag(view) == kNothingViewTag)
            return view;
    }
    return nullptr;
}

QWidget* searchResultNote(kit::ScrollView* scrollView) {
    return scrollView ? childWithTag(scrollView, kSearchResultNoteTag) : nullptr;
}

void addNoDatasouceWithCallback(kit::ScrollView* scrollView, std::function<void()> callback,
                                const QString& alertString, const QString& errorImage,
                                bool refreshBtnHidden) {
    if (!scrollView)
        return;
    // Any earlier NothingView among the direct children is dropped, tagged or not, so only the new
    // one is found from here on.
    for (NothingView* old :
         scrollView->contentView()->findChildren<NothingView*>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    // The placeholder is built hidden with its empty look already in its parts; only
    // showNoDataSouce or showRereshBtnwithALerString make it visible.
    NothingView* view = NothingView::newView();
    kit::setTag(view, kNothingViewTag);
    view->setParent(scrollView->contentView());
    view->hide();
    view->setEmptyLook(alertString, errorImage, refreshBtnHidden);
    view->showEmptyLook();
    // The refresh button calls this callback; with an empty one, refresh does nothing.
    view->refreshCallback = std::move(callback);
    placeNothingView(scrollView, view);
}

void noDataSouce(kit::ScrollView* scrollView) {
    // No callback, no text and no picture, with the button left visible; pressing it does nothing,
    // because refresh skips an empty callback.
    addNoDatasouceWithCallback(scrollView, {}, QString(), QString(), false);
}

// Switches to the failure look (fixed picture, button shown) and places it before showing, so the
// first layout already has the final size.
void showRereshBtnwithALerString(kit::ScrollView* scrollView, const QString& alertString) {
    NothingView* view = nothingView(scrollView);
    if (!view)
        return;
    view->showFailure(alertString);
    placeNothingView(scrollView, view);
    view->show();
    setFooterBarHidden(scrollView, true);
}

// Changes what is shown now and also stores it as the empty look, keeping the stored button rule,
// so a later showNoDataSouce keeps the new text and picture.
void changeAlerSring(kit::ScrollView* scrollView, const QString& alertString,
                     const QString& errorImage) {
    NothingView* view = nothingView(scrollView);
    if (!view)
        return;
    view->setAlertText(alertString);
    view->setErrorImage(errorImage);
    view->setEmptyLook(alertString, errorImage, view->emptyLookHidesButton());
}

// Any positive count hides both the placeholder and the note; zero shows the placeholder, which
// must be installed beforehand or nothing appears.
void judgeIsHaveDataSouce(kit::ScrollView* scrollView, qsizetype itemCount) {
    if (!scrollView)
        return;
    if (itemCount > 0) {
        hiddenNoDataSouce(scrollView);
        return;
    }
    // An empty table loses its separators for good, as the lists expect.
    if (auto* table = qobject_cast<kit::TableView*>(scrollView))
        table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    showNoDataSouce(scrollView);
}

// A list with banners but no items gets the note below the banners instead of the placeholder;
// with no banners either, it falls back to the placeholder.
void judgeIsHaveDataSouceAndBannerArray(kit::ScrollView* scrollView, qsizetype itemCount,
                                        qsizetype bannerCount) {
    if (!scrollView)
        return;
    if (itemCount > 0) {
        hiddenNoDataSouce(scrollView);
        return;
    }
    if (bannerCount == 0) {
        showNoDataSouce(scrollView);
        return;
    }
    // Any earlier note goes first, so repeated calls never stack notes.
    removeNote(scrollView);
    const QSize screen = kit::Window::screenSize();
    const qreal width = screen.width();
    // Below the banner row as the list lays it out; without word from the list, the home list's.
    const qreal bannerBottom =
        bannerRowHeight(scrollView) > 0 ? bannerRowHeight(scrollView) : width * 0.525 + 60;
    const QRectF noteRect(0, bannerBottom, width,
                          scrollView->viewportSize().height() - bannerBottom);

    auto* note = kit::named<QWidget>(QStringLiteral("searchResultNote"), scrollView->contentView());
    kit::setTag(note, kSearchResultNoteTag);
    note->setAttribute(Qt::WA_StyledBackground);
    note->setGeometry(noteRect.toRect());

    // A 480-high screen gets a smaller picture; example: width 375 gives 75 wide and 75 × 20 / 23
    // ≈ 65 high, centred 10 above the middle of the note.
    const qreal pictureWidth = screen.height() == 480 ? width / 7 : width / 5;
    const qreal pictureHeight = pictureWidth * 20 / 23;
    const qreal centreY = noteRect.height() / 2 - 10;
    const QRectF pictureRect((width - pictureWidth) / 2, centreY - pictureHeight / 2, pictureWidth,
                             pictureHeight);
    auto* picture = kit::named<kit::Label>(QStringLiteral("searchResultPicture"), note);
    picture->setScaledContents(true);
    const QPixmap pixmap = ui::imageNamed(QStringLiteral("pic_1"));
    // A picture that is missing leaves the label empty rather than setting a null pixmap.
    if (!pixmap.isNull())
        picture->setPixmap(pixmap);
    picture->setGeometry(pictureRect.toRect());

    auto* label = kit::named<kit::Label>(QStringLiteral("searchResultLabel"),
                                         QStringLiteral("抱歉，没有搜索到相关结果"), note);
    label->setAlignment(Qt::AlignCenter);
    // The text sits right under the picture, 20 in from each side and 28 high.
    label->setGeometry(QRectF(20, pictureRect.bottom(), width - 40, 28).toRect());
    note->show();
    setFooterBarHidden(scrollView, true);
}

void showNoDataSouce(kit::ScrollView* scrollView) {
    NothingView* view = nothingView(scrollView);
    if (!view)
        return;
    // An empty list says so, whatever a failure before it said.
    view->showEmptyLook();
    placeNothingView(scrollView, view);
    view->show();
    // Raised above its siblings so rows already in the content do not draw over it.
    view->raise();
    setFooterBarHidden(scrollView, true);
}

void hiddenNoDataSouce(kit::ScrollView* scrollView) {
    if (!scrollView)
        return;
    if (NothingView* view = nothingView(scrollView)) {
        view->hide();
        // Lowered as well as hidden, so it stays under the rows until shown again.
        view->lower();
    }
    removeNote(scrollView);
    setFooterBarHidden(scrollView, false);
}

void setBannerRowHeight(kit::ScrollView* scrollView, qreal height) {
    if (!scrollView)
        return;
    // Negative heights are stored as 0; the placeholder is placed again at once, while the note
    // keeps its place until the next judge call.
    scrollView->setProperty(kBannerRowHeight, std::max(0.0, height));
    if (NothingView* view = nothingView(scrollView))
        placeNothingView(scrollView, view);
}

} // namespace NoDataSouce
