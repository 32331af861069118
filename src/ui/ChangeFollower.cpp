/*
 * Ties a screen to named notifications and turns a burst of them into at most one deferred re-read
 * while the screen is on view. m_owed marks a read already scheduled; reading() clears it, so a
 * read the screen starts itself cancels the scheduled one.
 */
#include "ui/ChangeFollower.h"

#include "kit/core/Clock.h"
#include "kit/core/NotificationCenter.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/ViewController.h"
#include "ui/PagedRecordList.h"

#include <QPointer>

// Parented to the screen, the follower is deleted with it.
ChangeFollower::ChangeFollower(kit::ViewController* screen, const QStringList& names,
                               std::function<void()> readAgain)
    : QObject(screen)
    , m_screen(screen)
    , m_readAgain(std::move(readAgain)) {
    for (const QString& name : names)
        kit::NotificationCenter::defaultCenter().addObserver(
            this, name, [this](const kit::Notification&) { heard(); });
}

ChangeFollower* ChangeFollower::follow(kit::ViewController* screen, PagedRecordList* list,
                                       const QStringList& names) {
    // The QPointer turns a deleted list into null, so a late read does nothing.
    auto* follower = new ChangeFollower(screen, names, [list = QPointer<PagedRecordList>(list)] {
        if (list)
            list->beginRefreshing();
    });
    list->setReloading([follower] { follower->reading(); });
    return follower;
}

void ChangeFollower::reading() {
    m_owed = false;
}

bool ChangeFollower::isOnView(const kit::ViewController* screen) {
    const kit::ViewController::Appearance appearance = screen->appearance();
    return appearance == kit::ViewController::Appearance::Appearing ||
           appearance == kit::ViewController::Appearance::Appeared;
}

void ChangeFollower::heard() {
    // A second notification before the posted call runs adds nothing: one read covers both.
    if (m_owed || !isOnView(m_screen))
        return;
    m_owed = true;
    // The change's own screen deals with the answer after its stored effect has been told.
    kit::post(this, [this] {
        // Cleared by reading() when the screen began its own read meanwhile.
        if (!m_owed)
            return;
        m_owed = false;
        if (isOnView(m_screen))
            m_readAgain();
    });
}
