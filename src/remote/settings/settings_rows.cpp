/*
 * Small factories the remote-control panels share, so their status lines, run notes, number boxes
 * and refusal messages look and act alike. Each widget takes the object name the caller gives it.
 */
#include "remote/settings/settings_rows.h"

#include "core/settings/tally_osc_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace varnel::remote {

QLabel *statusLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

void showStatus(QLabel *label, const QString &text, bool problem)
{
    label->setText(text);
    // An empty style sheet puts the label back to its normal look once the problem is gone.
    label->setStyleSheet(problem ? QStringLiteral("color: #b00000; font-weight: 600;") : QString());
}

QLabel *runNoteLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("Set by the command line for this run; the choice below is kept for the "
                                            "next run."),
                             parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

namespace {

// Shared by the index box and the port box, so both take a value only once it is typed.
QSpinBox *numberBox(const QString &name, int lo, int hi, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(lo, hi);
    box->setKeyboardTracking(false);  // taken once typed, not digit by digit
    return box;
}

}  // namespace

QSpinBox *indexBox(const QString &name, QWidget *parent)
{
    // The range runs from 0 up to app::kMaxTallyIndex.
    return numberBox(name, 0, app::kMaxTallyIndex, parent);
}

QSpinBox *portBox(const QString &name, QWidget *parent)
{
    // The lowest port is 1, so the operator cannot choose 0 from this box.
    return numberBox(name, 1, 65535, parent);
}

QHBoxLayout *boxRow(QWidget *box)
{
    auto *row = new QHBoxLayout;
    row->addWidget(box);
    row->addStretch();
    return row;
}

QString notADestination(const QString &entry)
{
    // The entry is cut to 60 characters, as in the panels' other messages.
    return QStringLiteral("'%1' is not an IP address and a port (10.0.0.20:8900); the destinations stay as they "
                          "were.")
        .arg(entry.left(60));
}

}  // namespace varnel::remote
