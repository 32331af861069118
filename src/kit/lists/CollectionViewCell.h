/*
 * Declares the item widget whose reuse identifier, content view and selection flag the collection
 * view reads and sets as the cell moves between view and the pool.
 */
#pragma once

#include <QWidget>

namespace kit {

// One item of a CollectionView; subclasses put their widgets into contentView().
class CollectionViewCell : public QWidget {
    Q_OBJECT
public:
    explicit CollectionViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~CollectionViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }
    QWidget* contentView() const { return m_contentView; }

    // Base version clears the selection; an override should call it.
    virtual void prepareForReuse();
    bool isSelected() const { return m_selected; }
    // Virtual so a subclass can restyle itself; the collection view calls it when a cell appears
    // and when the selection moves.
    virtual void setSelected(bool selected) { m_selected = selected; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_reuseIdentifier;
    QWidget* m_contentView = nullptr;
    bool m_selected = false;
};

} // namespace kit
