#pragma once

#include <QLabel>

namespace kit {

// The app's label: it shows its text as the characters it holds. A bare QLabel guesses
// (Qt::AutoText) and renders whatever looks like markup as rich text, reading the files its
// pictures name, while nearly every text here comes from a server, a push, a file or the user.
// A text the app styles itself opts in with setTextFormat(Qt::RichText) and escapes every piece
// it did not write.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);
};

// A button takes an '&' in its title as the mark of a shortcut key and shows it not; a title
// that comes from outside goes through this, so that every character shows and none is a key.
QString plainButtonTitle(const QString& text);

} // namespace kit
