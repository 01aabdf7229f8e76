/*
 * Runs the dialog where the projector message for "on" or "off" is typed byte by byte. Key presses
 * in the entry field are caught by eventFilter, turned into bytes by keyByte and fed to type,
 * which appends them to m_message and redraws both fields. Ok writes each byte plus a final 0 to
 * MESSON or MESSOFF. Device reports of MESSON and MESSOFF go to one MessageReadBack per message; a
 * completed read-back is replayed through type when it belongs to the message on show.
 */
#include "app/system/message_projector.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel::app {

namespace {

/// MESSCTRL values: rewind the "on" / "off" message pointer, read the "on"
/// message back.
constexpr std::uint32_t kRewindOn = 1;
constexpr std::uint32_t kRewindOff = 2;
constexpr std::uint32_t kReadOn = 3;

}  // namespace

TForm_MessageProjector::TForm_MessageProjector(RoomContext &context, const RoomRow &row)
    : QDialog(context.host.ownerWindow()), Room(context)
{
    setObjectName(QString::fromLatin1(row.className));
    setWindowTitle(QString::fromUtf8(row.caption));
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("Message On"), this);
    m_title->setObjectName(QStringLiteral("Label_MessageTitle"));
    layout->addWidget(m_title);
    m_entry = new QLineEdit(this);
    m_entry->setObjectName(QStringLiteral("Edit_Message"));
    m_entry->setAccessibleName(QStringLiteral("Message"));
    // The filter is the only path by which the field gets text.
    m_entry->installEventFilter(this);
    // The entry and, beside it, how much of it the device keeps.
    auto *entryRow = new QHBoxLayout;
    entryRow->addWidget(m_entry, 1);
    auto *limit = new QLabel(QStringLiteral("%1 bytes at most").arg(projectorMessageCapacity()), this);
    limit->setObjectName(QStringLiteral("Label_MessageLimit"));
    entryRow->addWidget(limit);
    layout->addLayout(entryRow);
    m_information = new QLineEdit(this);
    m_information->setObjectName(QStringLiteral("Edit_MessageInformation"));
    m_information->setAccessibleName(QStringLiteral("Message bytes"));
    m_information->setReadOnly(true);
    m_information->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_information);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Button_MessageOk"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button_MessageCancel"));
    auto *clearButton = new QPushButton(QStringLiteral("Clear"), this);
    clearButton->setObjectName(QStringLiteral("Button_MessageClear"));
    // Buttons take no focus, so key presses keep reaching the entry's filter.
    for (QPushButton *b : {ok, cancel, clearButton}) {
        b->setAutoDefault(false);  // Enter is a byte of the message, not a button
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(ok, &QPushButton::clicked, this, [this] {
        // m_on, set by showFor, chooses the register for every byte; toSend adds the terminating
        // 0.
        for (std::uint8_t b : m_message.toSend()) {
            if (m_on)
                driver().setMESSON(b);
            else
                driver().setMESSOFF(b);
        }
        hide();
    });
    // Cancel hides without sending anything.
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(clearButton, &QPushButton::clicked, this, [this] {
        clear();
        // The device has no "clear" control: a terminating 0 written at the
        // rewound pointer leaves an empty message. Then the "on" message is read
        // back, as after every clear.
        driver().setMESSCTRL(m_on ? kRewindOn : kRewindOff);
        if (m_on)
            driver().setMESSON(0);
        else
            driver().setMESSOFF(0);
        driver().setMESSCTRL(kReadOn);
    });

    using W = TForm_MessageProjector;
    static constexpr std::array kBindings{
        bindingOf(Reg::MESSON, &W::VRK_610_d1MESSONchange),
        bindingOf(Reg::MESSOFF, &W::VRK_610_d1MESSOFFchange),
    };
    bind(this, kBindings);
}

void TForm_MessageProjector::showFor(bool on)
{
    m_on = on;
    m_title->setText(on ? QStringLiteral("Message On") : QStringLiteral("Message Off"));
    // Emptied before showing, so typed or replayed bytes start from nothing.
    clear();
    show();
    raise();
    activateWindow();
    m_entry->setFocus();
}

void TForm_MessageProjector::clear()
{
    m_message.clear();
    m_entry->clear();
    m_information->clear();
}

void TForm_MessageProjector::type(std::uint8_t byte)
{
    // A refused byte leaves both fields unchanged.
    if (!m_message.append(byte))
        return;  // the device holds no more
    // The entry field shows what prints; the information field names every byte.
    if (byte > 32)
        m_entry->setText(m_entry->text() + projectorByteName(byte));
    else if (byte == 32)
        m_entry->setText(m_entry->text() + QLatin1Char(' '));
    m_information->setText(m_message.description());
}

bool TForm_MessageProjector::eventFilter(QObject *watched, QEvent *event)
{
    // Every key press on the entry is consumed, even keys with no byte such as arrows, so the line
    // edit never edits itself; other events pass on.
    if (watched == m_entry && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (const std::optional<std::uint8_t> byte =
                keyByte(key->key(), key->modifiers() & Qt::ControlModifier, key->text()))
            type(*byte);
        return true;  // the field is written by type() alone
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_MessageProjector::replay(const std::optional<std::vector<std::uint8_t>> &bytes, bool on)
{
    // Nothing happens until a read-back ends, and one for the message not shown is dropped;
    // replayed bytes append to what the window already holds.
    if (!bytes || on != m_on)
        return;
    for (std::uint8_t b : *bytes)
        type(b);
}

void TForm_MessageProjector::VRK_610_d1MESSONchange(TVRK_610_d &, int)
{
    // The byte and its position are read from the driver on each report and handed to the "on"
    // read-back.
    replay(m_readBackOn.report(driver().MESSON(), driver().IMESSON()), true);
}

void TForm_MessageProjector::VRK_610_d1MESSOFFchange(TVRK_610_d &, int)
{
    replay(m_readBackOff.report(driver().MESSOFF(), driver().IMESSOFF()), false);
}

}  // namespace varnel::app
