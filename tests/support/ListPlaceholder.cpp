/*
 * Checks a list's placeholder as a user would see it, and drives a list through its answer states
 * on an API peer. placeholderShows first reads the NothingView's label and button from the
 * widgets, then checks each on one window grab through seenWhole. ListAnswers installs a handler
 * on the peer that reads a shared atomic Kind, so answerWith decides the answer to the next
 * request. checkStates switches the kind, asks again and waits for the request count to rise
 * before each check. That is why answerWith has to come before the reload it is meant to affect.
 */
#include "support/ListPlaceholder.h"

#include "kit/core/Clock.h"
#include "kit/lists/ScrollView.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/Pixels.h"
#include "ui/Colors.h"
#include "ui/NoDataSouce.h"
#include "ui/NothingView.h"
#include "ui/PagedRecordList.h"
#include "ui/WrappingLabel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTest>

namespace support {

namespace {

// A pixel counts as ink when each of its red, green and blue lies within 40 of the ink colour.
constexpr int kInkTolerance = 40;

// Empty when the part is seen whole inside the area of the window; else what is wrong.
QString seenWhole(QWidget* part, const QImage& window, const QRect& area, const QColor& ink) {
    QWidget* top = part->window();
    // The part's rectangle in window coordinates.
    const QRect rect(part->mapTo(top, QPoint(0, 0)), part->size());
    // The part drawn by itself over the colour the window shows at its corner, as over its own
    // background.
    QImage alone(part->size(), QImage::Format_RGB32);
    // When the part's corner lies outside the grab, white is used as the fill.
    alone.fill(window.rect().contains(rect.topLeft()) ? window.pixel(rect.topLeft()) : 0xffffffff);
    // Without DrawWindowBackground, only the part and its children paint over the fill. The ink
    // counted here is what the part draws itself, whatever covers it in the window.
    part->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
    const int drawn = countColor(alone, ink, kInkTolerance);
    if (drawn == 0)
        return QStringLiteral("draws nothing at %1,%2 %3x%4")
            .arg(rect.x())
            .arg(rect.y())
            .arg(rect.width())
            .arg(rect.height());
    // The box is found in the part's own coordinates and moved into window coordinates so it can
    // be compared with area.
    const QRect inked = boundingBoxOf(alone, ink, kInkTolerance).translated(rect.topLeft());
    if (!area.contains(inked))
        return QStringLiteral("drawn at %1,%2 %3x%4, outside what shows of the list %5,%6 %7x%8")
            .arg(inked.x())
            .arg(inked.y())
            .arg(inked.width())
            .arg(inked.height())
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height());
    // This counts over the part's rectangle in the real grab, where anything lying over the part
    // hides its ink.
    const int shown = countColor(window, rect, ink, kInkTolerance);
    // At least 90% of the ink drawn alone must show. For example, 200 drawn pixels need 180 shown:
    // 180*10 = 1800 is not below 200*9 = 1800.
    if (shown * 10 < drawn * 9)
        return QStringLiteral("only %1 of its %2 pixels show").arg(shown).arg(drawn);
    // An empty string means the part passed every check.
    return {};
}

} // namespace

::testing::AssertionResult placeholderShows(kit::ScrollView* list, const QString& text,
                                            bool withButton) {
    NothingView* view = NoDataSouce::nothingView(list);
    if (!view || !view->isVisible())
        return ::testing::AssertionFailure() << "no placeholder shows";
    auto* label = qobject_cast<WrappingLabel*>(view->alertLabel());
    if (!label || label->text() != text)
        return ::testing::AssertionFailure()
               << "the placeholder says \"" << view->alertLabel()->text().toStdString() << '"';
    // Joined without a separator, the label's shown lines must give back the whole text; otherwise
    // some of it does not show.
    if (label->shownLines().join(QString()) != text)
        return ::testing::AssertionFailure()
               << "the text shows only as \""
               << label->shownLines().join(QStringLiteral("|")).toStdString() << '"';
    QWidget* window = list->window();
    const QImage shot = grabWindow(list);
    // The viewport in window coordinates, clipped to the window: what of the list actually shows.
    const QRect area =
        QRect(list->viewport()->mapTo(window, QPoint(0, 0)), list->viewport()->size()) &
        window->rect();
    if (const QString wrong = seenWhole(label, shot, area, ui::placeholderTextColor());
        !wrong.isEmpty())
        return ::testing::AssertionFailure() << "the text " << wrong.toStdString();
    // The button is fetched for both branches; without a button it only has to be hidden.
    QPushButton* button = view->refresh_btn();
    if (!withButton) {
        if (button->isVisible())
            return ::testing::AssertionFailure() << "a refresh button shows";
        return ::testing::AssertionSuccess();
    }
    if (!button->isVisible())
        return ::testing::AssertionFailure() << "no refresh button shows";
    if (const QString wrong = seenWhole(button, shot, area, ui::accentColor()); !wrong.isEmpty())
        return ::testing::AssertionFailure() << "the refresh button " << wrong.toStdString();
    // The window's hit test at the button's centre must find the button or one of its children;
    // otherwise a click lands on something else.
    const QPoint centre = button->mapTo(window, button->rect().center());
    QWidget* hit = window->childAt(centre);
    if (hit != button && !button->isAncestorOf(hit))
        return ::testing::AssertionFailure()
               << "a click on the refresh button reaches "
               << (hit ? hit->metaObject()->className() : "nothing") << ' '
               << (hit ? hit->objectName().toStdString() : std::string());
    return ::testing::AssertionSuccess();
}

void tapThroughWindow(QWidget* widget) {
    QWidget* window = widget->window();
    const QPoint centre = widget->mapTo(window, widget->rect().center());
    // childAt finds the topmost visible child at the point; when there is none, the window itself
    // takes the click.
    QWidget* hit = window->childAt(centre);
    if (!hit)
        hit = window;
    // mouseClick takes a position local to the widget it is given, so the window point is mapped
    // back into hit.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, centre));
    // Runs what the click scheduled on the manual clock, when one is in use.
    if (auto* clock = kit::ManualClock::current())
        clock->flush();
}

ListAnswers::ListAnswers(ApiPeer* peer, const QString& path)
    : m_peer(peer)
    , m_path(path) {
    // The handler captures the shared pointer by value and loads the kind on each request. A
    // change made by answerWith therefore applies to the next request, never to one already
    // answered.
    peer->on(path, [answer = m_kind](const ApiPeer::Request& request) {
        ApiPeer::Reply reply;
        const Kind kind = answer->load();
        // A failure is HTTP 500 with an empty JSON object as its body.
        if (kind == Kind::Failed) {
            reply.status = 500;
            reply.body = "{}";
            return reply;
        }
        QJsonArray rows;
        // Only page 1 gets the three rows; any later page of a Rows answer carries an empty array.
        if (kind == Kind::Rows && request.form.value(QStringLiteral("pageNo")) == "1")
            for (int i = 1; i <= 3; ++i)
                rows.append(QJsonObject{{"id", i},
                                        {"title", QStringLiteral("通知%1").arg(i)},
                                        {"mchName", QStringLiteral("商家%1").arg(i)},
                                        {"content", QStringLiteral("很好")},
                                        {"amount", "12.5"},
                                        {"totalAmount", "12.5"},
                                        {"tranAmount", "1.5"},
                                        {"withdrawAmout", "12.5"},
                                        {"createTime", "2016-08-28 08:00"},
                                        {"tranTime", "2016-08-28 08:00"}});
        // A refusal has code "1" and a message; every other kind has code "0" and an empty
        // message.
        const bool refused = kind == Kind::Refused;
        const QJsonObject envelope{{"code", refused ? "1" : "0"},
                                   {"message", refused ? QStringLiteral("请稍后再试") : QString()},
                                   {"data", QJsonObject{{"data", rows}}}};
        reply.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
        return reply;
    });
}

size_t ListAnswers::requests() const {
    return m_peer->requestsTo(m_path).size();
}

void ListAnswers::waitForRequests(size_t count) {
    // When the count is not reached, the expectation fails with the path in its message, and the
    // wait goes on regardless.
    EXPECT_TRUE(waitFor([&] { return requests() >= count; })) << m_path.toStdString();
    waitForNetworkIdle();
    // The messages of refusals and failures go, and so do the lists' animations.
    if (auto* clock = kit::ManualClock::current())
        clock->advance(3);
}

void ListAnswers::reload(const std::function<void()>& ask) {
    // The count before ask is taken as a baseline, so the wait is for exactly one more request.
    const size_t before = requests();
    ask();
    waitForRequests(before + 1);
}

void ListAnswers::checkStates(kit::ScrollView* list, const PlaceholderLooks& looks,
                              std::function<void()> ask) {
    if (!ask)
        ask = [list] { list->findChild<PagedRecordList*>()->reload(); };
    // The request made when the screen opened; the list starts with an empty page.
    waitForRequests(1);
    EXPECT_TRUE(placeholderShows(list, looks.empty, false)) << "empty";

    // shown carries over the look of the state before. value_or keeps it when a state declares
    // none: with no refused look, it stays {empty text, no button}.
    PlaceholderLook shown{looks.empty, false};
    answerWith(Kind::Refused);
    reload(ask);
    shown = looks.refused.value_or(shown);
    EXPECT_TRUE(placeholderShows(list, shown.text, shown.button)) << "refused";

    answerWith(Kind::Failed);
    reload(ask);
    shown = looks.failed.value_or(shown);
    EXPECT_TRUE(placeholderShows(list, shown.text, shown.button)) << "failed";

    // An empty list says so again, whatever came before.
    answerWith(Kind::Empty);
    reload(ask);
    EXPECT_TRUE(placeholderShows(list, looks.empty, false)) << "empty after a failure";
    // The steps that follow need a refresh button. They run only when the failure look shows one,
    // whether it was declared or carried over.
    if (!shown.button)
        return;

    // The button of a failure asks again; rows come, then a reload fails over them.
    answerWith(Kind::Failed);
    reload(ask);
    // The same view is checked for hiding once rows arrive, and tapped again later.
    NothingView* nothing = NoDataSouce::nothingView(list);
    answerWith(Kind::Rows);
    // Read after answerWith but before the tap, so the wait counts the request the tap makes.
    size_t before = requests();
    tapThroughWindow(nothing->refresh_btn());
    waitForRequests(before + 1);
    EXPECT_FALSE(nothing->isVisible()) << "rows";
    answerWith(Kind::Failed);
    reload(ask);
    EXPECT_TRUE(placeholderShows(list, shown.text, true)) << "failed over rows";
    before = requests();
    tapThroughWindow(nothing->refresh_btn());
    // Waits for the tap's request to be answered before the test goes on.
    waitForRequests(before + 1);
}

} // namespace support
