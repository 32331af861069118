#pragma once

#include <QString>

#include <functional>
#include <iterator>

namespace kit {
class ScrollView;
}
class NothingView;
class QWidget;

// The list placeholder operations that every scroll view (table or collection) has. The
// placeholder is a NothingView inside the scroll view's content, tag 101; the note of the banner
// variant has tag 100.
namespace NoDataSouce {

constexpr int kNothingViewTag = 101;
constexpr int kSearchResultNoteTag = 100;

void addNoDatasouceWithCallback(kit::ScrollView* scrollView, std::function<void()> callback,
                                const QString& alertString, const QString& errorImage,
                                bool refreshBtnHidden);
void noDataSouce(kit::ScrollView* scrollView);
void showRereshBtnwithALerString(kit::ScrollView* scrollView, const QString& alertString);
void changeAlerSring(kit::ScrollView* scrollView, const QString& alertString,
                     const QString& errorImage);
void judgeIsHaveDataSouce(kit::ScrollView* scrollView, qsizetype itemCount);
void judgeIsHaveDataSouceAndBannerArray(kit::ScrollView* scrollView, qsizetype itemCount,
                                        qsizetype bannerCount);
void showNoDataSouce(kit::ScrollView* scrollView);
void hiddenNoDataSouce(kit::ScrollView* scrollView);

// For a list whose first row is a banner carousel: the height that row takes now (0 while it is
// hidden). The note of the banner variant starts below it, and so does the placeholder wherever
// the list leaves room below the banners for its text and button (else it covers the list
// whole); by default the placeholder covers the whole scroll view.
void setBannerRowHeight(kit::ScrollView* scrollView, qreal height);

// The installed placeholder and note, or none.
NothingView* nothingView(kit::ScrollView* scrollView);
QWidget* searchResultNote(kit::ScrollView* scrollView);

template <class Items>
requires requires(const Items& items) {
    std::size(items);
}
void judgeIsHaveDataSouce(kit::ScrollView* scrollView, const Items& items) {
    judgeIsHaveDataSouce(scrollView, qsizetype(std::size(items)));
}

template <class Items, class Banners>
requires requires(const Items& items, const Banners& banners) {
    std::size(items);
    std::size(banners);
}
void judgeIsHaveDataSouceAndBannerArray(kit::ScrollView* scrollView, const Items& items,
                                        const Banners& banners) {
    judgeIsHaveDataSouceAndBannerArray(scrollView, qsizetype(std::size(items)),
                                       qsizetype(std::size(banners)));
}

} // namespace NoDataSouce
