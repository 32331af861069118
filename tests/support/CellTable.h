#pragma once

#include "kit/lists/TableView.h"
#include "kit/screens/Window.h"

#include <QList>
#include <QSize>

#include <memory>

namespace support {

// A shown phone window whose whole screen is one plain table of the given cells, so a test sees a
// cell as a list shows it: inside a table's scroll area, where its colours are easily lost.
class CellTable : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    explicit CellTable(QSize screen = QSize(375, 667));
    ~CellTable() override;

    // The table takes the cell, which needs a reuse identifier (the table drops a cell without
    // one when it reloads); rows follow each other in the order added.
    void addRow(kit::TableViewCell* cell, qreal height);
    kit::TableView* table() const { return m_table; }
    kit::Window* window() const { return m_window.get(); }

    int numberOfRowsInSection(kit::TableView*, int) override { return int(m_rows.size()); }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView*, const kit::IndexPath& path) override;
    qreal heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath& path) override;

private:
    struct Row {
        kit::TableViewCell* cell;
        qreal height;
    };
    std::unique_ptr<kit::Window> m_window;
    kit::TableView* m_table = nullptr;
    QList<Row> m_rows;
};

} // namespace support
