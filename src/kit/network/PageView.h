#pragma once

#include "kit/lists/ScrollView.h"

#include <QString>
#include <QUrl>

class QTextDocument;

namespace kit {

// A page of rich text as a phone shows it: a scroll view like the lists, so a finger drags,
// flings and bounces it and the touch rule hands it the drags it can take. The page is laid out
// to the view's width, nothing on it can be selected, and a tap on a link reports the link.
class PageView : public ScrollView {
    Q_OBJECT
    // What the page says, for whoever reads the texts on screen (the script driver).
    Q_PROPERTY(QString text READ text)
public:
    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    QTextDocument* document() const { return m_document; }
    // The view takes the document over and shows it from now on.
    void setDocument(QTextDocument* document);
    QString text() const;

Q_SIGNALS:
    void linkTapped(const QUrl& link);

protected:
    void tapAtContentPoint(QPointF point) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layOutPage();

    QTextDocument* m_document = nullptr;
    QWidget* m_sheet = nullptr;
    bool m_layingOut = false;
};

} // namespace kit
