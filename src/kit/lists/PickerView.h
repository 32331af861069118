#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QVariantAnimation;

namespace kit {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView* pickerView) = 0;
    virtual int numberOfRowsInComponent(PickerView* pickerView, int component) = 0;
};

// Every operation is optional. A row shows the view the delegate gives for it or else its title.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView*, int /*row*/, int /*component*/) { return {}; }
    // reusingView is a view this picker showed before and no longer needs, or none; the picker
    // owns the view returned (a reusing view that is not returned is deleted).
    virtual QWidget* viewForRow(PickerView*, int /*row*/, int /*component*/,
                                QWidget* /*reusingView*/) {
        return nullptr;
    }
    // 0 shares the picker's width equally between the wheels.
    virtual qreal widthForComponent(PickerView*, int /*component*/) { return 0; }
    // A user turned a wheel (or tapped a row) and it came to rest on another row.
    virtual void didSelectRow(PickerView*, int /*row*/, int /*component*/) {}
};

// A phone's wheel picker: one or more wheels (components) of rows, the selected row of each in a
// band across the middle, the rows above and below fading away. Dragging a wheel turns it and it
// settles on the nearest row; the mouse wheel and a tap on a row turn it one row or to that row.
// Only the rows in view are asked for, so a reload costs the same for 40 rows or 4000. The
// picker never takes the keyboard focus, so it can serve as a text field's input view
// (TextField::setInputView) without taking the focus from the field.
class PickerView : public QWidget {
    Q_OBJECT
public:
    explicit PickerView(QWidget* parent = nullptr);
    ~PickerView() override;

    void setDataSource(PickerViewDataSource* dataSource) { m_dataSource = dataSource; }
    PickerViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(PickerViewDelegate* delegate) { m_delegate = delegate; }
    PickerViewDelegate* delegate() const { return m_delegate; }

    // Asks the data source and delegate again; each wheel keeps its selected row where it still
    // exists, else its last row.
    void reloadAllComponents();
    void reloadComponent(int component);

    int numberOfComponents() const { return int(m_wheels.size()); }
    int numberOfRowsInComponent(int component) const;
    // -1 for a wheel without rows or no such wheel.
    int selectedRowInComponent(int component) const;
    // Turns the wheel to the row without telling the delegate.
    void selectRow(int row, int component, bool animated);
    // The view shown for a row while it is in view, else none.
    QWidget* viewForRow(int row, int component) const;
    // The title of a row as the delegate gives it.
    QString titleForRow(int row, int component);

    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height);

    QSize sizeHint() const override { return {375, kDefaultHeight}; }

    static constexpr int kDefaultHeight = 216;
    static constexpr int kSettleMs = 250;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Wheel;
    class Mask;
    friend class Wheel;
    void loadIfNeeded();
    void layoutWheels();
    void userSelected(int row, int component);

    PickerViewDataSource* m_dataSource = nullptr;
    PickerViewDelegate* m_delegate = nullptr;
    QList<Wheel*> m_wheels;
    Mask* m_mask = nullptr;
    qreal m_rowHeight = 36;
    bool m_loaded = false;
};

} // namespace kit
