#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kit {

// What counts as shown. A finger reaches only what is in view, and reads an empty field's
// placeholder; the tests' harness also reads rows scrolled out of their view, and leaves out
// placeholders, as its checks of a screen's own texts expect.
struct WidgetFinderRules {
    bool inViewOnly = true;
    bool placeholders = true;
};

// Finds widgets as a user sees them: only what shows (hidden pages and rows scrolled out of their
// view do not), and where two widgets match, the one stacked on top. The script driver and the
// tests find what they tap and read through it, so both go by the same rules.
//
// The layers are the children of the root: later children stack above earlier ones (alerts,
// modal screens), and a match in a higher layer wins over any beneath it; within a layer the first
// match in tree order wins.
class WidgetFinder {
public:
    // A text a user can read on a widget, and where it sits in that widget.
    struct ShownText {
        QString text;
        QRect rect;
    };
    struct Layered {
        QWidget* widget;
        int layer;
    };
    struct Found {
        QWidget* widget = nullptr;
        QRect rect; // the part of the widget that matched, in its own coordinates
    };
    // Whether a widget matches; it may narrow rect to the part that does (a tab of a tab bar).
    using Matcher = std::function<bool(QWidget* widget, QRect* rect)>;
    using Rules = WidgetFinderRules;
    static constexpr Rules kHarnessRules{false, false};

    // The texts of a widget: a label's (as plain text), a button's, a field's (its placeholder
    // while empty), each visible tab of a tab bar, a combo box's current one, the "text" property
    // of a widget that paints its own, and its accessible name.
    static QList<ShownText> shownTexts(QWidget* widget, Rules rules = {});
    // The visible widgets under root in tree order, each with its layer.
    static QList<Layered> visibleWidgets(QWidget* root, Rules rules = {});
    // Every text a user can read under root now, topmost layers last.
    static QStringList visibleTexts(QWidget* root, Rules rules = {});

    static Found find(QWidget* root, const Matcher& matches, Rules rules = {});
    static Found findByTextOrName(QWidget* root, const QString& key);
    static Found findByText(QWidget* root, const QString& text, Rules rules = {});
    static Found findByName(QWidget* root, const QString& objectName, Rules rules = {});
    // A text field whose object name, placeholder or text is the key.
    static Found findTextField(QWidget* root, const QString& key);

    static bool isTextField(QWidget* widget);
    // A widget as a failure message names it: its object name (or class) and its first text.
    static QString describe(QWidget* widget);
};

} // namespace kit
