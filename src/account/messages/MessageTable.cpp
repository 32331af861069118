/*
 * Binds a table view to a paged record list for "user/message/get" made by ui::addUserRecordList.
 * The list holds the fetched MessafeModel items, and this object, as the table's data source and
 * delegate, turns each row into a reused card and sizes it from its message text. The row count,
 * cells and heights all read the list, so they follow whatever pages it has loaded.
 */
#include "account/messages/MessageTable.h"

#include "account/messages/MyMessageTableViewCell.h"
#include "kit/screens/Window.h"
#include "ui/ListScreen.h"

namespace {

} // namespace

// The table view becomes this object's QObject parent, so Qt deletes this object together with the
// table.
MessageTable::MessageTable(kit::TableView* tableView, const QString& failureText,
                           const QString& refusalText)
    : QObject(tableView)
    , m_tableView(tableView) {
    // Each card draws its own white box with margins, so the table adds no separator lines and
    // rows cannot be selected.
    tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    tableView->setAllowsSelection(false);
    tableView->setDataSource(this);
    tableView->setDelegate(this);

    // Asks for kPageSize (20) records per page and has each record built as a MessafeModel. Both
    // screens pass their own failure and refusal texts here, and the stand-alone screen's refusal
    // text is empty.
    m_list = ui::addUserRecordList(tableView, QStringLiteral("user/message/get"), kPageSize,
                                   PagedRecordList::modelsOf<MessafeModel>(),
                                   // The message lists' own picture, an empty envelope; the
                                   // other lists' "pic_2" is a box.
                                   {.emptyText = QStringLiteral("暂无历史记录"),
                                    .picture = QStringLiteral("pic_5"),
                                    .failureText = failureText,
                                    .refusalText = refusalText},
                                   {}, PagedRecordList::Method::Get);
}

// The table owns this list and is already gone by now, so it asks nothing more.
MessageTable::~MessageTable() = default;

std::shared_ptr<MessafeModel> MessageTable::messageAt(int row) const {
    // Callers treat a null result as a message with empty fields: the height below measures an
    // empty text, and the cell blanks its labels.
    return m_list->itemAt<MessafeModel>(row);
}

int MessageTable::numberOfRowsInSection(kit::TableView*, int) {
    return int(m_list->count());
}

kit::TableViewCell* MessageTable::cellForRowAtIndexPath(kit::TableView* tableView,
                                                        const kit::IndexPath& indexPath) {
    // A reused cell may still show another row's message; setDataModel overwrites every label, so
    // no old text is left behind.
    auto* cell = qobject_cast<MyMessageTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(MyMessageTableViewCell::indentify()));
    if (!cell)
        cell = MyMessageTableViewCell::newCell();
    cell->setDataModel(messageAt(indexPath.row));
    return cell;
}

// The row height is the wrapped text's measured height plus the 110 pixels of fixed parts. For
// example, text measuring 36 pixels gives a 146-pixel row. The text is measured at the screen's
// width, the same width the cell gets back from its own layout.
qreal MessageTable::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath& indexPath) {
    const std::shared_ptr<MessafeModel> message = messageAt(indexPath.row);
    const QString content = message ? message->content : QString();
    return MyMessageTableViewCell::cellHeight(content, kit::Window::screenSize().width()) +
           MyMessageTableViewCell::kFixedHeight;
}
