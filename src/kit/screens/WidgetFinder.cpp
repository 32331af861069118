/*
 * Finds and reads widgets the way a user sees them. visibleWidgets flattens the tree under a root
 * into the visible widgets, each tagged with the index of the root's child it sits in as its
 * layer. shownTexts pulls the readable strings of one widget by its type. find runs a matcher over
 * that list and keeps the first match of the highest matching layer, and the find helpers build
 * their matchers from shown texts, object names and placeholders. Rules decide whether widgets out
 * of view and field placeholders count.
 */
#include "kit/screens/WidgetFinder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace kit {

namespace {

QString plainText(const QString& text, Qt::TextFormat format) {
    // Rich text is read through an HTML fragment, so a label "<b>Save</b>" matches "Save".
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

QString placeholderOf(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->placeholderText();
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        return edit->placeholderText();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        return edit->placeholderText();
    return {};
}

} // namespace

QList<WidgetFinder::ShownText> WidgetFinder::shownTexts(QWidget* widget, Rules rules) {
    QList<ShownText> out;
    // Empty strings are never added, and each text gets the whole widget as its rect.
    const auto add = [&out, widget](const QString& text) {
        if (!text.isEmpty())
            out.append({text, widget->rect()});
    };
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        // Each visible tab keeps its own rect, so a match can narrow to that one tab.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i) && !tabs->tabText(i).isEmpty())
                out.append({tabs->tabText(i), tabs->tabRect(i)});
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        add(plainText(label->text(), label->textFormat()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        add(button->text());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // An empty field shows its placeholder instead.
        add(edit->text().isEmpty() && rules.placeholders ? edit->placeholderText() : edit->text());
    } else if (auto* textEdit = qobject_cast<QTextEdit*>(widget)) {
        add(textEdit->toPlainText().isEmpty() && rules.placeholders ? textEdit->placeholderText()
                                                                    : textEdit->toPlainText());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        add(plain->toPlainText().isEmpty() && rules.placeholders ? plain->placeholderText()
                                                                 : plain->toPlainText());
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        add(combo->currentText());
    } else {
        // Widgets that paint their own text expose it this way.
        const QVariant text = widget->property("text");
        // Only a property that converts to a string is read; widgets without one add nothing here.
        if (text.canConvert<QString>())
            add(text.toString());
    }
    const QString accessible = widget->accessibleName();
    // The accessible name is added unless it repeats the first text: a button "OK" named "OK"
    // yields one entry.
    if (!accessible.isEmpty() && (out.isEmpty() || out.first().text != accessible))
        add(accessible);
    return out;
}

QList<WidgetFinder::Layered> WidgetFinder::visibleWidgets(QWidget* root, Rules rules) {
    QList<Layered> out;
    if (!root)
        return out;
    // The root's direct children are the layers; a later child's index is higher, so it stacks
    // above.
    const QObjectList& layers = root->children();
    for (int layer = 0; layer < layers.size(); ++layer) {
        auto* top = qobject_cast<QWidget*>(layers.at(layer));
        // A hidden layer is skipped whole, as isVisible is false for all that sits inside it.
        if (!top || top->isWindow() || !top->isVisible())
            continue;
        QList<QWidget*> widgets{top};
        widgets += top->findChildren<QWidget*>();
        for (QWidget* widget : widgets)
            // Hidden pages and rows scrolled out of their view are not seen.
            if (!widget->isWindow() && widget->isVisible() &&
                (!rules.inViewOnly || !widget->visibleRegion().isEmpty()))
                out.append({widget, layer});
    }
    return out;
}

QStringList WidgetFinder::visibleTexts(QWidget* root, Rules rules) {
    QStringList out;
    for (const Layered& item : visibleWidgets(root, rules))
        for (const ShownText& shown : shownTexts(item.widget, rules))
            out.append(shown.text);
    return out;
}

WidgetFinder::Found WidgetFinder::find(QWidget* root, const Matcher& matches, Rules rules) {
    Found found;
    int foundLayer = -1;
    for (const Layered& item : visibleWidgets(root, rules)) {
        // Only a higher layer can replace a match: matches in layers 0 and 2 give the layer-2 one,
        // and of two in layer 2 the first is kept.
        if (item.layer <= foundLayer)
            continue;
        // The rect starts as the whole widget; the matcher may narrow it.
        QRect rect = item.widget->rect();
        if (matches(item.widget, &rect)) {
            found = {item.widget, rect};
            foundLayer = item.layer;
        }
    }
    return found;
}

WidgetFinder::Found WidgetFinder::findByTextOrName(QWidget* root, const QString& key) {
    // Uses the default rules, so only widgets in view count and empty fields are read by
    // placeholder.
    return find(root, [&key](QWidget* widget, QRect* rect) {
        for (const ShownText& shown : shownTexts(widget)) {
            if (shown.text == key) {
                *rect = shown.rect;
                return true;
            }
        }
        // The object name is tried only after no shown text matched.
        return widget->objectName() == key;
    });
}

WidgetFinder::Found WidgetFinder::findByText(QWidget* root, const QString& text, Rules rules) {
    return find(
        root,
        [&text, rules](QWidget* widget, QRect* rect) {
            for (const ShownText& shown : shownTexts(widget, rules)) {
                if (shown.text == text) {
                    *rect = shown.rect;
                    return true;
                }
            }
            return false;
        },
        rules);
}

WidgetFinder::Found WidgetFinder::findByName(QWidget* root, const QString& objectName,
                                             Rules rules) {
    return find(
        root, [&objectName](QWidget* widget, QRect*) { return widget->objectName() == objectName; },
        rules);
}

WidgetFinder::Found WidgetFinder::findTextField(QWidget* root, const QString& key) {
    return find(root, [&key](QWidget* widget, QRect*) {
        // The field's first shown text is compared, which under the default rules is its
        // placeholder while it is empty.
        return isTextField(widget) &&
               (widget->objectName() == key || placeholderOf(widget) == key ||
                shownTexts(widget).value(0).text == key);
    });
}

bool WidgetFinder::isTextField(QWidget* widget) {
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
           qobject_cast<QPlainTextEdit*>(widget);
}

QString WidgetFinder::describe(QWidget* widget) {
    const QString text = shownTexts(widget).value(0).text;
    // With no object name the class name stands in: a QPushButton named "save" showing "Save" is
    // described as save "Save".
    QString name = widget->objectName().isEmpty()
                       ? QString::fromLatin1(widget->metaObject()->className())
                       : widget->objectName();
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text);
}

} // namespace kit
