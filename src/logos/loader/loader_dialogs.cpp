/*
 * Fills LoaderDialogs with the standard Qt file and colour dialogs, each turning a cancel into the
 * empty answer the struct expects.
 */
#include "logos/loader/loader_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>

namespace varnel::logos {

LoaderDialogs defaultLoaderDialogs()
{
    LoaderDialogs d;
    d.openPicture = [](QWidget *parent, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(), filter);
    };
    d.savePicture = [](QWidget *parent, const QStringList &filters) {
        // The save dialog starts on the first filter. The flag is true only when the chosen filter
        // equals the second one, so callers must pass the filters in that order.
        QString chosen = filters.value(0);
        const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save"), QString(),
                                                          filters.join(QStringLiteral(";;")), &chosen);
        return std::pair<QString, bool>(path, chosen == filters.value(1));
    };
    d.chooseColour = [](QWidget *parent, const QColor &current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, parent, QStringLiteral("Background Color"));
        // An invalid colour is how the dialog reports a cancel.
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
    return d;
}

}  // namespace varnel::logos
