#pragma once

#include "kit/screens/Window.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

class AppDelegate;
class PagedRecordList;
namespace kit {
class AlertView;
class TableView;
} // namespace kit
class RootViewController;

// What every fuzz target shares: the app's platform brought up once per process, a network that
// answers from the input, and the moves of a user who looks at everything a screen shows.
namespace fuzz {

// An offscreen application, a throw-away data folder, the manual clock, the canned network and
// the network reported reachable; Qt's chatter silenced. Safe to call again.
void start();

// The app as its entry point starts it: the phone window, the root screen (tabs: home, news,
// mine) and the application delegate after launch. Made on first use.
kit::Window* window();
RootViewController* root();
AppDelegate* delegate();

// An input cut at each line "~~~~": the first part, the second, ... Missing parts are empty.
QList<QByteArray> parts(const uint8_t* data, size_t size);

// One of an input's choices (which path a target takes through a screen) as a bit of a hash of
// the whole input: fixed for an input, and flipped by most of its mutations.
bool choice(const uint8_t* data, size_t size, int which);

// Answers the requests to paths ending with pathEnd from one part of an input: a part that starts
// with the line "status NNN" gets that HTTP status and the rest as its body; "timeout", "refused"
// or "dropped" as its first line gets that transport failure; any other part is a 200 answer.
void answer(const QString& pathEnd, const QByteArray& part);

// Runs queued work, the canned answers and the timers they start, until nothing is in flight.
// Bounded, so a screen that keeps asking still lets the input end.
void settle();
// Brings every row and item of every list and carousel under root into view, as a user scrolling
// through them would, then paints the window.
void walkLists(QWidget* root);
// A logged-in customer: the screens behind the login send the session's token.
void logIn();
// A record list's life as a user sees it, checked at each step: the records of the first page,
// the next page pulled up, the list pulled down again. Its view (a table or a grid) shows one
// row per record held, never more, and every row is walked.
void pageThrough(PagedRecordList* list, QWidget* screen);
// A table's footer pulled up, then its header pulled down (those it has); after each the table
// must still show what its screen holds (rowsMatch) and every row is walked.
void pullUpThenDown(kit::TableView* table, QWidget* screen, const std::function<bool()>& rowsMatch);
// The alert on screen that asks (more than one button), or none.
kit::AlertView* shownAlert();

// What a user leaves behind when moving on: modal screens dismissed, the navigation stack back at
// its first screen, alerts answered "cancel", toasts timed out, widgets deleted, answers cleared.
void finish();

// A broken invariant: reported and aborted, so that libFuzzer keeps the input.
[[noreturn]] void fail(const char* file, int line, const char* what);

} // namespace fuzz

#define FUZZ_CHECK(condition) ((condition) ? void() : ::fuzz::fail(__FILE__, __LINE__, #condition))
