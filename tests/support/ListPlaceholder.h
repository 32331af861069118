#pragma once

#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
namespace kit {
class ScrollView;
}

namespace support {

class ApiPeer;

// What a user sees of a list's placeholder, read on the window's pixels: its text, whole, where
// the window shows the list (nothing lies over it, nothing of it is cut off), and, with a button,
// the refresh button whole in the same way and first in line for a click at its centre. Without
// a button, none shows.
::testing::AssertionResult placeholderShows(kit::ScrollView* list, const QString& text,
                                            bool withButton);

// A click at the centre of the widget delivered as the window delivers it: to whatever widget
// lies on top there, which may not be this one.
void tapThroughWindow(QWidget* widget);

// The placeholder a list shows in a state: its text, and whether the refresh button shows.
struct PlaceholderLook {
    QString text;
    bool button = false;
};
// A list's placeholder in each of its states; a state that shows nothing new leaves the one
// before it on screen.
struct PlaceholderLooks {
    QString empty;
    std::optional<PlaceholderLook> refused; // an answer whose code is not "0"
    std::optional<PlaceholderLook> failed;  // a request that fails (HTTP 500)
};

// Answers a list's path on the peer with a page of the kind of the moment: an empty page, a
// refusal, a failure, or three rows on page 1 (a record of every kind in one object).
class ListAnswers {
public:
    enum class Kind { Empty, Refused, Failed, Rows };
    ListAnswers(ApiPeer* peer, const QString& path);

    void answerWith(Kind kind) { *m_kind = kind; }
    size_t requests() const;

    // With the list's screen opened on an empty first page: checks on pixels the placeholder of
    // the empty list, then of a refusal and a failure of page 1, and of an empty page after them;
    // where a failure offers a refresh, its button brings rows and a failure over those rows
    // shows its text and button too. Page 1 is asked for again by reload, by default the list's
    // PagedRecordList as pulling down does.
    void checkStates(kit::ScrollView* list, const PlaceholderLooks& looks,
                     std::function<void()> reload = {});

private:
    // Asks for page 1 again and waits until the answer shows.
    void reload(const std::function<void()>& ask);
    // Waits until the path has had count requests, their answers are handled and the messages
    // they brought have gone.
    void waitForRequests(size_t count);

    ApiPeer* m_peer;
    QString m_path;
    // Shared with the peer's handler, which may answer after this is gone.
    std::shared_ptr<std::atomic<Kind>> m_kind = std::make_shared<std::atomic<Kind>>(Kind::Empty);
};

} // namespace support
