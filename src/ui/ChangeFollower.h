#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class PagedRecordList;
namespace kit {
class ViewController;
}

// Keeps a screen that shows what the server holds in step with the changes the app makes there:
// the stored effect of a change posts its notification once the server has taken the change, and
// whatever screen of its kind is on view then reads again, right after the answer has been dealt
// with, unless a read of the screen's own has begun meanwhile (the screen that sent the change
// may reload on its answer). A screen off view sends nothing: it reads whenever it appears.
class ChangeFollower : public QObject {
    Q_OBJECT
public:
    // Follows the notifications of names for screen, whose data readAgain asks for again. The
    // follower belongs to the screen.
    ChangeFollower(kit::ViewController* screen, const QStringList& names,
                   std::function<void()> readAgain);

    // The same for a screen that shows a paged list: each reload of the list counts as the
    // screen's read, and a change reloads it.
    static ChangeFollower* follow(kit::ViewController* screen, PagedRecordList* list,
                                  const QStringList& names);

    // The screen has begun a read: the changes heard before it are in its answer.
    void reading();

private:
    // On view, or coming into view.
    static bool isOnView(const kit::ViewController* screen);
    void heard();

    kit::ViewController* m_screen;
    std::function<void()> m_readAgain;
    bool m_owed = false;
};
