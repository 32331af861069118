#pragma once

#include <QString>

class QLabel;

// Shows a news picture filling the label, cropped at the sides or top and bottom rather than
// stretched; the placeholder is one of the app's own pictures.
void showInformationImage(QLabel* view, const QString& url, const QString& placeholder);
