/*
 * Builds a list screen's table and the paged list of a user's records. The table is kept under the
 * navigation bar by a BelowTheBar event filter on the screen, and the table owns that filter. The
 * record list's request rebuilds its parameters from the session on each request through a stored
 * lambda.
 */
#include "ui/ListScreen.h"

#include "kit/drawing/View.h"
#include "kit/lists/TableView.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/BaseViewController.h"

#include <QEvent>

#include <algorithm>

namespace ui {

namespace {

// Keeps a table filling what the navigation bar leaves of its screen.
class BelowTheBar : public QObject {
public:
    // Parented to the table, so the filter is deleted with it; the screen is held by a plain
    // pointer and is not owned.
    BelowTheBar(kit::TableView* table, QWidget* screen)
        : QObject(table)
        , m_table(table)
        , m_screen(screen) {
        screen->installEventFilter(this);
        // Places the table once now, because no resize may follow if the screen already has its
        // size.
        place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_screen && event->type() == QEvent::Resize)
            place();
        // Returns false so the screen still handles its own resize.
        return false;
    }

private:
    void place() {
        // The top is at the bar's height, and the height is clamped at 0: a screen shorter than
        // the bar gives an empty table rather than a negative size.
        m_table->setGeometry(0, BaseNavigationBar::kHeight, m_screen->width(),
                             std::max(0, m_screen->height() - BaseNavigationBar::kHeight));
    }

    kit::TableView* m_table;
    QWidget* m_screen;
};

} // namespace

kit::TableView* addListTable(BaseViewController* screen, const QString& objectName,
                             kit::TableViewDataSource* dataSource,
                             kit::TableViewDelegate* delegate) {
    auto* table = kit::named<kit::TableView>(objectName, kit::TableView::Style::Plain, screen);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setBackgroundColor(Qt::transparent);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    // Not kept here: its parent, the table, owns it.
    new BelowTheBar(table, screen);
    table->show();
    return table;
}

PagedRecordList* addUserRecordList(kit::ScrollView* view, const QString& path, int pageSize,
                                   PagedRecordList::ReadItem readItem,
                                   PagedRecordList::Placeholder placeholder, QVariantMap fields,
                                   PagedRecordList::Method method) {
    PagedRecordList::Request request;
    request.path = path;
    request.pageSize = pageSize;
    request.method = method;
    // The fields are moved into the lambda and merged with the token only when a page is
    // requested, so a token that changes later is picked up.
    request.parameters = [fields = std::move(fields)] {
        return QVBUserInfo::withSessionToken(fields);
    };
    return new PagedRecordList(view, std::move(request), std::move(readItem),
                               std::move(placeholder));
}

} // namespace ui
