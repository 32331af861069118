/*
 * Declares a widget that serves as data source and delegate for its own three area tables. The
 * getters create each table on first call; `placeTables` lays out all three.
 */
#pragma once

#include "kit/lists/TableView.h"

#include <QWidget>

class QPushButton;

// A three-column area picker. The home screen can make one but never shows it.
class SelectAreaView : public QWidget,
                       public kit::TableViewDataSource,
                       public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit SelectAreaView(const QRect& frame, QWidget* parent = nullptr);
    ~SelectAreaView() override;

    QWidget* backView = nullptr;
    QPushButton* delet_btn = nullptr;

    kit::TableView* firsttableview();
    kit::TableView* secondtableview();
    kit::TableView* thirdtableview();

    // kit::TableViewDataSource
    int numberOfRowsInSection(kit::TableView*, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override;
    // kit::TableViewDelegate
    qreal heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override;

private:
    // Takes the member by reference so the new table is stored in that member.
    kit::TableView* makeTable(kit::TableView*& table);
    void placeTables(int tableWidth);

    // Null until the matching getter first runs; the constructor calls all three before
    // `placeTables` uses them.
    kit::TableView* m_first = nullptr;
    kit::TableView* m_second = nullptr;
    kit::TableView* m_third = nullptr;
};
