/*
 * Runs the modal progress window of a transfer. start() clears the abort flag, sets the running
 * state, resets the bar and the time left, and shows the window. The loader then pushes the
 * percentage and the time left, and reads the abort flag through IsAborded. finish() clears the
 * running state before closing, because closeEvent refuses to close while a transfer runs.
 */
#include "logos/loader/logo_form_progress.h"

#include "logos/loader/loader_rules.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel::logos {

TLogoFormProgress::TLogoFormProgress(app::RoomContext &context)
    : QWidget(context.host.ownerWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),  // a title, no buttons
      Room(context)
{
    setObjectName(QStringLiteral("TLogoFormProgress"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar_Transfer"));
    m_bar->setAccessibleName(QStringLiteral("Transfer progress"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setFormat(QStringLiteral("%p%"));
    m_bar->setTextVisible(true);
    m_bar->setMinimumWidth(280);
    m_timeLeft = new QLabel(timeLeftText(std::nullopt), this);
    m_timeLeft->setObjectName(QStringLiteral("Label_TimeLeft"));
    m_abort = new QPushButton(QStringLiteral("Abort"), this);
    m_abort->setObjectName(QStringLiteral("Button_Abort"));
    layout->addWidget(m_bar);
    layout->addWidget(m_timeLeft);
    layout->addWidget(m_abort, 0, Qt::AlignHCenter);
    // The button only sets a flag; nothing is stopped here.
    connect(m_abort, &QPushButton::clicked, this, [this] { m_aborted = true; });
    // The size is fixed to the layout's hint, so the window cannot be resized.
    setFixedSize(sizeHint());
}

void TLogoFormProgress::start()
{
    // This drops an Abort press left over from an earlier transfer.
    m_aborted = false;
    m_running = true;
    setProgress(0);
    setTimeLeft(std::nullopt);
    show();
    raise();
}

void TLogoFormProgress::finish()
{
    // The flag is cleared before close() so that closeEvent accepts the close.
    m_running = false;
    close();
}

bool TLogoFormProgress::IsAborded()
{
    // Reading the flag clears it, so each press is reported only once.
    const bool was = m_aborted;
    m_aborted = false;
    return was;
}

void TLogoFormProgress::setProgress(int percent)
{
    m_bar->setValue(percent);
}

void TLogoFormProgress::setTimeLeft(std::optional<int> seconds)
{
    m_timeLeft->setText(timeLeftText(seconds));
}

void TLogoFormProgress::closeEvent(QCloseEvent *event)
{
    if (m_running)
        event->ignore();  // the window manager's close: Abort is the way out
    else
        event->accept();
}

void TLogoFormProgress::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // not a way out either
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace varnel::logos
