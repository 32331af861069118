#pragma once

#include <QList>
#include <QPoint>
#include <QString>

namespace app {

// One step of a script: a line such as `tap Sign in`.
//
// A script is plain text, one step a line. Blank lines and lines whose first non-blank character
// is '#' are skipped; a '#' anywhere else is part of the text. The steps:
//
//   tap TEXT-OR-NAME          presses and releases at the centre of what is seen of the first
//                             visible widget whose text (label, button, line edit, tab of a tab
//                             bar, "text" property) or object name equals the argument; widgets
//                             nearer the top of the window (alerts, modal screens) win over those
//                             beneath; fails when something else covers that point
//   tap-at X Y                presses and releases at window coordinates
//   type FIELD: TEXT          focuses the field found as for tap, or by its placeholder text, and
//                             types TEXT (everything after the first ':', less one space)
//   wait SECONDS              lets the app run that long
//   wait-for TEXT [SECONDS]   waits until TEXT is visible, at most SECONDS (10 by default); a
//                             trailing number is always taken as the limit
//   expect TEXT               fails unless TEXT is visible now (part of a visible text suffices)
//   screenshot FILE           saves a PNG of the window; a relative FILE goes below the tour
//                             folder (or the current folder)
//   push FILE-OR-JSON         hands a notification payload (a JSON object, inline or in a file
//                             relative to the script's folder) to the app as received
//   drag X1 Y1 X2 Y2          presses, moves and releases (swipes, pulls)
//   back                      taps the visible back button (object name "back_btn"); fails when
//                             there is none
//   photo FILE                chooses the picture FILE (relative to the script's folder) in the
//                             photo picker on screen, or in the next one that opens
//
// Taps and drags go in as the window system's input does (ScriptInput.h).
struct ScriptStep {
    enum class Kind {
        Tap,
        TapAt,
        Type,
        Wait,
        WaitFor,
        Expect,
        Screenshot,
        Push,
        Drag,
        Back,
        Photo
    };

    Kind kind = Kind::Wait;
    int line = 0;
    QString text;       // what to find or expect, the file, or the payload
    QString typed;      // the text of a `type` step
    double seconds = 0; // `wait`, and the limit of `wait-for`
    QPoint from;        // `tap-at` and the start of `drag`
    QPoint to;          // the end of `drag`

    static constexpr double kDefaultWaitForSeconds = 10.0;
};

struct ScriptParseError {
    int line = 0;
    QString message;
};

// False, with the first bad line, when a line is not a step.
bool parseScript(const QString& source, QList<ScriptStep>* steps, ScriptParseError* error);

} // namespace app
