#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace kit {

// One row of a TableView. Subclasses put their widgets into contentView(); the table reuses a
// cell for another row after calling prepareForReuse().
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class SelectionStyle { None, Default, Gray };

    explicit TableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    QWidget* contentView() const { return m_contentView; }
    // The default style's one label, made on first use.
    QLabel* textLabel();

    virtual void prepareForReuse();

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style) { m_selectionStyle = style; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }

    // Set by the table: the hairline at the bottom of the row.
    void setSeparatorVisible(bool visible);
    bool isSeparatorVisible() const { return m_separatorVisible; }
    void setSeparatorColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_reuseIdentifier;
    QWidget* m_contentView = nullptr;
    QLabel* m_textLabel = nullptr;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    bool m_selected = false;
    bool m_separatorVisible = false;
    QColor m_background = Qt::white;
    QColor m_separatorColor = QColor(200, 199, 204);
};

} // namespace kit
