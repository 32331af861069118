/*
 * Declares the photo-wall controller as a base view controller that also serves as data source and
 * delegate for its own collection view. It has read-only access to the view and the records, the
 * three data-source answers, and a resize handler that keeps the view below the bar.
 */
#pragma once

#include "discovery/photos/PhotoWallWatch.h"
#include "kit/lists/CollectionView.h"
#include "ui/BaseViewController.h"

#include <vector>

class WaterfallLayout;

// The merchant photo wall: a two-column waterfall of sample pictures of different heights.
class ShowBussessImageViewController : public BaseViewController,
                                       public kit::CollectionViewDataSource,
                                       public kit::CollectionViewDelegate {
    Q_OBJECT
public:
    // Every sample record gets this resource as its small picture.
    static const QString kSamplePicture;

    explicit ShowBussessImageViewController(QWidget* parent = nullptr);
    ~ShowBussessImageViewController() override;

    // Null until viewDidLoad has run.
    kit::CollectionView* collectView() const { return m_collectView; }
    const std::vector<Watch>& dataSouceArray() const { return m_dataSouceArray; }

    void viewDidLoad() override;

    int numberOfItemsInSection(kit::CollectionView*, int section) override;
    kit::CollectionViewCell* cellForItemAtIndexPath(kit::CollectionView* view,
                                                    const kit::IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(kit::CollectionView*, kit::CollectionViewLayout*,
                                  const kit::IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Created in viewDidLoad with this controller passed as parent.
    kit::CollectionView* m_collectView = nullptr;
    // Index i holds the record for row i of section 0.
    std::vector<Watch> m_dataSouceArray;
};
