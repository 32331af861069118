/*
 * Acts as the data source and delegate of its own table. Rows live in m_rows, and each addRow
 * reloads the table and runs the manual clock's queued calls, so a new cell is laid out before the
 * test looks at it.
 */
#include "support/CellTable.h"

#include "kit/core/Clock.h"

namespace support {

CellTable::CellTable(QSize screen)
    : m_window(std::make_unique<kit::Window>(screen)) {
    m_table = new kit::TableView(kit::TableView::Style::Plain);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_window->setContent(m_table);
    m_window->show();
}

// Defined here, where kit::Window is a complete type, so that m_window can destroy it.
CellTable::~CellTable() = default;

void CellTable::addRow(kit::TableViewCell* cell, qreal height) {
    m_rows.append({cell, height});
    m_table->reloadData();
    if (auto* clock = kit::ManualClock::current())
        clock->flush();
}

kit::TableViewCell* CellTable::cellForRowAtIndexPath(kit::TableView*, const kit::IndexPath& path) {
    // QList::value gives a default Row for an index out of range: a null cell, and a height of
    // zero from the next method.
    return m_rows.value(path.row).cell;
}

qreal CellTable::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath& path) {
    return m_rows.value(path.row).height;
}

} // namespace support
