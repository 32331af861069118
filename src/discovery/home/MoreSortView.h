#pragma once

#include "discovery/home/SortDelegate.h"
#include "discovery/home/SortModel.h"
#include "kit/lists/CollectionView.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPropertyAnimation;
class QPushButton;

// The industry panel: slides in from the left over the whole screen with a grid of the
// service's industries and a label that stands for all of them.
class MoreSortView : public QWidget,
                     public kit::CollectionViewDataSource,
                     public kit::CollectionViewDelegate {
    Q_OBJECT
public:
    explicit MoreSortView(const QRect& frame, QWidget* parent = nullptr);
    ~MoreSortView() override;

    SortDelegate* delegate = nullptr;
    QList<std::shared_ptr<SortModel>>& dataSouceArray() { return m_dataSouceArray; }

    QWidget* item_view = nullptr;
    kit::CollectionView* showCollectionView = nullptr;
    QLabel* all_label = nullptr;
    QWidget* backView = nullptr;
    QWidget* deletView = nullptr;
    QPushButton* delet_btn = nullptr;

    // Puts the panel on top of parent; it then asks for the industries and slides in.
    void showInView(QWidget* parent);
    // Takes the panel off the screen at once, without sliding.
    void removeFromSuperview();

    void sortRequest();
    void tap();
    void tap1();

    // The size of one industry tile in a grid of the given width.
    static QSizeF itemSize(qreal gridWidth, qreal screenWidth);

    // kit::CollectionViewDataSource
    int numberOfItemsInSection(kit::CollectionView*, int section) override;
    kit::CollectionViewCell* cellForItemAtIndexPath(kit::CollectionView*,
                                                    const kit::IndexPath&) override;
    // kit::CollectionViewDelegate
    QSizeF sizeForItemAtIndexPath(kit::CollectionView*, kit::CollectionViewLayout*,
                                  const kit::IndexPath&) override;
    void didSelectItemAtIndexPath(kit::CollectionView*, const kit::IndexPath&) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutPanel();
    void slideIn();
    void slideOut();

    QList<std::shared_ptr<SortModel>> m_dataSouceArray;
    QPointer<QPropertyAnimation> m_slide;
    bool m_onScreen = false;
};
