#pragma once
// The loader's questions to the operator: a picture file to open, a file to
// save the preview to, a background colour. Held as functions so tests answer
// them without a dialog; the defaults ask with the standard dialogs.

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace varnel::logos {

struct LoaderDialogs {
    /// A picture file to load, or empty (cancelled).
    std::function<QString(QWidget *parent, const QString &filter)> openPicture;
    /// The file to save the preview to and whether the JPEG filter was chosen; empty path: cancelled.
    std::function<std::pair<QString, bool>(QWidget *parent, const QStringList &filters)> savePicture;
    /// A colour, or nothing (cancelled).
    std::function<std::optional<QColor>(QWidget *parent, const QColor &current)> chooseColour;
};

/// The standard file and colour dialogs.
LoaderDialogs defaultLoaderDialogs();

}  // namespace varnel::logos
