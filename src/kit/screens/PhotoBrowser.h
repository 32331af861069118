#pragma once

#include "kit/lists/Carousel.h"
#include "kit/screens/ViewController.h"

#include <QPointer>
#include <QStringList>

class QLabel;

namespace kit {

// A full-screen pager over remote pictures, presented modally. A tap on a picture closes it.
// Pictures can only be looked at: there is nothing to edit or delete.
class PhotoBrowser : public ViewController, public CarouselDataSource, public CarouselDelegate {
    Q_OBJECT
public:
    // The start is held to the list; sourceView is where the browser was opened from.
    explicit PhotoBrowser(QStringList addresses, int startIndex = 0, QWidget* sourceView = nullptr,
                          QWidget* parent = nullptr);
    ~PhotoBrowser() override;

    // Presents a new browser over the screen; none when there is no screen or no picture.
    static PhotoBrowser* showOver(ViewController* controller, const QStringList& addresses,
                                  int startIndex, QWidget* sourceView);

    QStringList addresses() const { return m_addresses; }
    int currentIndex() const;
    Carousel* carousel() const { return m_carousel; }
    QLabel* counterLabel() const { return m_counter; }
    QWidget* sourceView() const { return m_sourceView; }
    // The address shown by the page view of an item (tests and screenshots read it).
    static QString addressOfPage(const QWidget* page);

    void viewDidLoad() override;

    int numberOfItems(Carousel* carousel) override;
    QWidget* viewForItem(Carousel* carousel, int index, QWidget* reusingView) override;
    void currentItemIndexDidChange(Carousel* carousel) override;
    void didSelectItemAtIndex(Carousel* carousel, int index) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateCounter();

    QStringList m_addresses;
    int m_startIndex = 0;
    QPointer<QWidget> m_sourceView;
    Carousel* m_carousel = nullptr;
    QLabel* m_counter = nullptr;
};

} // namespace kit
