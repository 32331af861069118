#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class ZBFlowView;

class ZBFlowViewDelegate {
public:
    virtual ~ZBFlowViewDelegate() = default;
    virtual void pressedAtFlowView(ZBFlowView* flowView) = 0;
};

// One cell of the waterfall grid. The data source fills it; the grid places it.
class ZBFlowView : public QWidget {
    Q_OBJECT
public:
    explicit ZBFlowView(QWidget* parent = nullptr);
    ~ZBFlowView() override;

    qint64 index = 0;
    QString reuseIdentifier;
    ZBFlowViewDelegate* flowViewDelegate = nullptr;

    QPushButton* button() const { return m_button; }
    void pressed();

private:
    QPushButton* m_button = nullptr;
};
