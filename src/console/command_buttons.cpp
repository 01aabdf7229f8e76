/*
 * Builds the grid of command buttons and keeps each widget in step with its CommandButton entry.
 * The constructor creates the buttons with their click and right-click connections. setButtons
 * replaces every entry and edit changes one, and both redraw through show. A click emits typed
 * with the stored string, and edit emits edited only when an entry really changed.
 */
#include "console/command_buttons.h"

#include "core/prompt/message_prompter.h"

#include <QGridLayout>
#include <QPushButton>

namespace varnel::console {

namespace {
constexpr int kRows = 15;

/// One line of text: a line break would end the line in the settings file.
std::string oneLine(const QString &text)
{
    // Each carriage return and line feed becomes a space, so "a\r\nb" becomes "a  b".
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.toStdString();
}
}  // namespace

TCommandButtons::TCommandButtons(app::MessagePrompter &prompter, QWidget *parent) : QWidget(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("panelCommandButtons"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    for (int n = 0; n < kCommandButtonCount; ++n) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("buttonCommand%1").arg(n));
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        b->setMinimumWidth(60);
        connect(b, &QPushButton::clicked, this, [this, n] {
            // A button with an empty string emits nothing.
            if (!m_buttons[std::size_t(n)].text.empty())
                emit typed(QString::fromStdString(m_buttons[std::size_t(n)].text));
        });
        connect(b, &QWidget::customContextMenuRequested, this, [this, n] { edit(n); });
        m_widgets[std::size_t(n)] = b;
        // Buttons fill the grid column by column, 15 rows each: button 17 goes to row 2, column 1.
        grid->addWidget(b, n % kRows, n / kRows);
        show(n);
    }
    // The stretching row below the last one keeps the buttons packed at the top.
    grid->setRowStretch(kRows, 1);
}

void TCommandButtons::setButtons(const std::array<CommandButton, kCommandButtonCount> &buttons)
{
    m_buttons = buttons;
    for (int n = 0; n < kCommandButtonCount; ++n)
        show(n);
}

void TCommandButtons::show(int n)
{
    const CommandButton &c = m_buttons[std::size_t(n)];
    QPushButton *b = m_widgets[std::size_t(n)];
    const QString descriptor = QString::fromStdString(c.descriptor);
    // Doubling '&' shows it as text instead of making it a shortcut mnemonic.
    b->setText(QString(descriptor).replace(QLatin1Char('&'), QStringLiteral("&&")));
    b->setToolTip(descriptor + QLatin1Char('\n') + QString::fromStdString(c.text));
    // A button without a caption still says what it is.
    b->setAccessibleName(descriptor.isEmpty() ? QStringLiteral("Command button %1").arg(n + 1) : QString());
}

void TCommandButtons::edit(int n)
{
    CommandButton &c = m_buttons[std::size_t(n)];
    // The copy taken before the questions lets edit tell whether anything changed, since either
    // question may be cancelled.
    const CommandButton before = c;
    if (auto d = m_prompter.askText(QStringLiteral("Descriptor"), QStringLiteral("Enter Descriptor"),
                                    QString::fromStdString(c.descriptor)))
        c.descriptor = oneLine(*d);
    if (auto s = m_prompter.askText(QStringLiteral("StringToSend"), QStringLiteral("Enter String To Send"),
                                    QString::fromStdString(c.text)))
        c.text = oneLine(*s);
    show(n);
    if (!(c == before))
        emit edited();
}

}  // namespace varnel::console
