#pragma once

#include <QWidget>

class MessageTable;
namespace kit {
class TableView;
}

// The message page of the Mine tab. It loads page 1 when it is first shown and again at each
// refresh by the tab, never merely because it was laid out again.
class MyMessageView : public QWidget {
    Q_OBJECT
public:
    explicit MyMessageView(QWidget* parent = nullptr);
    ~MyMessageView() override;

    kit::TableView* tableView() const;
    MessageTable* messages() const { return m_messages; }

    // Reloads page 1; the Mine tab sends it when it refreshes the page.
    void updataInfo();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MessageTable* m_messages = nullptr;
    bool m_loaded = false;
};
